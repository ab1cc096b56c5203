"""The household's first page as a person sees it: the chrome with its navigation, the greeting
and the three key figures, recent activity, the currency switch, redirects, sheets and toasts."""

import json
import tempfile

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"

NAVIGATION = [
    "Dashboard", "Calendar", "Analysis", "Scheduled", "Planning", "Accounts", "Transactions",
    "Settings", "Add transaction", "Add bill", "Add account", "Import bank statement",
    "Find a feature",
]


@pytest.fixture(scope="module")
def household(driver_url):
    """A euro household written the German way, that also keeps dollars, with a current account,
    a card and a few entries, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps({
            "setupComplete": True, "themeChosen": True, "homeCurrency": "EUR",
            "locale": "de-DE", "foreignCurrency": "USD", "defaultRate": 0.5}))
        created = run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "kind": "bank", "name": "Girokonto", "openingBalance": 1234.5,
             "currency": "EUR"}))
        checking = json.loads(created)["account"]["id"]
        run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "kind": "card", "name": "Kreditkarte", "openingBalance": 89.9,
             "currency": "EUR"}))
        run_quorrel(data_directory, "op", "transactions", json.dumps({"op": "createBatch", "drafts": [
            {"type": "payment", "method": "card", "date": "2026-12-02", "amount": 42.5,
             "currency": "EUR", "category": "groceries", "payee": "Markthalle",
             "accountId": checking},
            {"type": "income", "method": "card", "date": "2026-12-01", "amount": 2000,
             "currency": "EUR", "category": "salary", "payee": "Arbeitgeber",
             "accountId": checking},
        ]}))
        with open_window(driver_url, data_directory) as driver:
            yield driver


def open_page(driver, path):
    driver.get(APP + path)
    WebDriverWait(driver, 15).until(lambda d: d.find_elements(By.ID, "page"))


def test_the_dashboard_shows_the_greeting_three_tiles_and_recent_activity(household):
    open_page(household, "/")
    assert household.title == "Quorrel"
    assert household.find_element(By.CSS_SELECTOR, ".greeting-text").text
    assert household.find_element(By.CSS_SELECTOR, ".greeting-date").text
    entries = household.find_elements(By.CSS_SELECTOR, ".sidebar .nav-item")
    assert [entry.get_attribute("textContent").strip() for entry in entries] == NAVIGATION
    assert entries[1].get_attribute("title") == "Day-by-day activity"
    current = household.find_elements(By.CSS_SELECTOR, '.sidebar [aria-current="page"]')
    assert [entry.get_attribute("textContent").strip() for entry in current] == ["Dashboard"]

    tiles = household.find_elements(By.CSS_SELECTOR, ".tile")
    assert [tile.get_attribute("data-tile") for tile in tiles] == ["spent", "cash", "worth"]
    # The labels clip long text, which WebDriver's visible text does not read; their content does.
    labels = [tile.find_element(By.CSS_SELECTOR, ".tile-label").get_attribute("textContent")
              for tile in tiles]
    assert labels == ["Spent · Dez", "Cash on hand", "Net worth"]
    worth = tiles[2].find_element(By.CSS_SELECTOR, ".tile-amount")
    # 1.234,50 + 2.000 − 42,50 − 89,90
    assert worth.get_attribute("title") == "€3.102,10"
    for tile in tiles:
        chart = tile.find_element(By.CSS_SELECTOR, "svg.sparkline")
        assert chart.get_attribute("aria-label")

    titles = [row.get_attribute("textContent")
              for row in household.find_elements(By.CSS_SELECTOR, ".recent-title")]
    # Created together: the later of the batch counts as the newer.
    assert titles == ["Arbeitgeber", "Markthalle"]
    amounts = [row.text for row in household.find_elements(By.CSS_SELECTOR, ".recent-amount")]
    assert amounts == ["+€2.000,00", "−€42,50"]


def announced(driver, text):
    """Waits until the page reads out `text`; htmx replaces the dashboard while it is looked at."""
    WebDriverWait(driver, 10, ignored_exceptions=(StaleElementReferenceException,)).until(
        lambda d: d.find_element(By.ID, "currency-status").get_attribute("textContent") == text)


def test_tapping_an_amount_switches_the_currency_and_a_recap_opens(household):
    open_page(household, "/")
    household.find_element(By.CSS_SELECTOR, ".tile-worth button.tile-amount").click()
    announced(household, "Net worth shown in USD. Tap to switch to EUR.")
    notes = household.find_element(By.CSS_SELECTOR, ".currency-notes").text
    assert "Spending and net worth combine all currencies into USD (approximate)." in notes
    # Back to euros for the other tests.
    household.find_element(By.CSS_SELECTOR, ".tile-worth button.tile-amount").click()
    announced(household, "Net worth shown in EUR. Tap to switch to USD.")

    household.find_element(By.CSS_SELECTOR, '.tile-spent .tile-recap').click()
    recap = household.find_element(By.ID, "recap-spent")
    WebDriverWait(household, 5).until(lambda d: recap.get_attribute("open") is not None)
    assert "Groceries" in recap.text
    recap.find_element(By.CSS_SELECTOR, ".recap-close").click()
    WebDriverWait(household, 5).until(lambda d: recap.get_attribute("open") is None)


def test_the_add_button_opens_the_transaction_sheet(household):
    open_page(household, "/")
    household.find_element(By.CSS_SELECTOR, 'button.fab[aria-label="Add transaction"]').click()
    WebDriverWait(household, 5).until(lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet'); return s && s.open"))
    WebDriverWait(household, 5).until(
        lambda d: d.find_element(By.ID, "entry-title").text == "Add transaction")
    household.find_element(By.CSS_SELECTOR, "#built-sheet .entry-close").click()
    WebDriverWait(household, 5).until(lambda d: d.execute_script(
        "return !document.getElementById('built-sheet').open"))


def test_goals_lands_on_planning(household):
    household.get(APP + "/goals")
    WebDriverWait(household, 15).until(lambda d: d.current_url == APP + "/planning")
    WebDriverWait(household, 15).until(lambda d: d.find_elements(By.ID, "page"))
    assert household.title == "Planning · Quorrel"
    current = household.find_element(By.CSS_SELECTOR, '.sidebar [aria-current="page"]')
    assert current.get_attribute("textContent").strip() == "Planning"


def test_an_action_entry_opens_its_sheet_and_control_k_the_finder(household):
    open_page(household, "/")
    finder_open = "return document.getElementById('finder-sheet')?.open === true"
    household.find_element(By.CSS_SELECTOR, '[data-sheet="finder"].nav-item').click()
    WebDriverWait(household, 5).until(lambda d: d.execute_script(finder_open))
    household.switch_to.active_element.send_keys(Keys.ESCAPE)
    WebDriverWait(household, 5).until(lambda d: not d.execute_script(finder_open))

    household.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "k")
    WebDriverWait(household, 5).until(lambda d: d.execute_script(finder_open))
    household.switch_to.active_element.send_keys(Keys.CONTROL, "k")
    WebDriverWait(household, 5).until(lambda d: not d.execute_script(finder_open))


def test_mutations_show_their_toasts_four_at_most(household):
    open_page(household, "/")
    # htmx runs under the strict configuration and adds no styles of its own.
    assert household.execute_script(
        "return [htmx.config.allowEval, htmx.config.includeIndicatorStyles,"
        " document.querySelectorAll('style').length]") == [False, False, 0]
    outcomes = household.execute_async_script(
        """const done = arguments[arguments.length - 1];
        import("/mutations.js").then(async ({postMutation}) => {
          const saved = await postMutation("settings", {nickname: "Sam"});
          const refused = await postMutation("accounts", {op: "create", kind: "bank"});
          done([saved.ok, refused.ok, refused.field]);
        }, (error) => done(String(error)));"""
    )
    assert outcomes == [True, False, "name"]
    toasts = household.find_elements(By.CSS_SELECTOR, "#toasts .toast")
    assert [toast.get_attribute("class") for toast in toasts] == [
        "toast toast-success", "toast toast-error"]
    assert toasts[0].text == "Settings saved."
    assert toasts[1].get_attribute("role") == "alert"

    for _ in range(4):
        household.execute_async_script(
            """const done = arguments[arguments.length - 1];
            import("/mutations.js").then(({postMutation}) =>
              postMutation("settings", {nickname: "Sam"})).then(() => done());""")
    assert len(household.find_elements(By.CSS_SELECTOR, "#toasts .toast:not(.toast-leaving)")) == 4

    # A toast can be dismissed.
    household.find_element(By.CSS_SELECTOR, "#toasts .toast .toast-close").click()
    WebDriverWait(household, 5).until(
        lambda d: len(d.find_elements(By.CSS_SELECTOR, "#toasts .toast")) == 3)
