"""The household's first page as a person sees it: the chrome with its navigation, the accounts
with balances in the household's own money format, redirects, sheets and toasts."""

import json
import tempfile

import pytest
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
    """A euro household written the German way, with a current account, a card and an archived
    savings account, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", '{"homeCurrency":"EUR","locale":"de-DE"}')
        for account in (
            {"kind": "bank", "name": "Girokonto", "openingBalance": 1234.5},
            {"kind": "card", "name": "Kreditkarte", "openingBalance": 89.9},
            {"kind": "savings", "name": "Sparbuch", "openingBalance": 10},
        ):
            created = run_quorrel(
                data_directory, "op", "accounts",
                json.dumps({"op": "create", "currency": "EUR", **account}))
        savings = json.loads(created)["account"]["id"]
        run_quorrel(data_directory, "op", "accounts", json.dumps({"op": "archive", "id": savings}))
        with open_window(driver_url, data_directory) as driver:
            yield driver


def open_page(driver, path):
    driver.get(APP + path)
    WebDriverWait(driver, 15).until(lambda d: d.find_elements(By.ID, "page"))


def test_the_dashboard_shows_the_chrome_and_the_balances_in_the_households_format(household):
    open_page(household, "/")
    assert household.title == "Quorrel"
    assert household.find_element(By.CSS_SELECTOR, "h1").text == "Dashboard"
    entries = household.find_elements(By.CSS_SELECTOR, ".sidebar .nav-item")
    assert [entry.get_attribute("textContent").strip() for entry in entries] == NAVIGATION
    assert entries[1].get_attribute("title") == "Day-by-day activity"
    current = household.find_elements(By.CSS_SELECTOR, '.sidebar [aria-current="page"]')
    assert [entry.get_attribute("textContent").strip() for entry in current] == ["Dashboard"]

    rows = household.find_elements(By.CSS_SELECTOR, ".account-row")
    # The name clips long text, which WebDriver's visible text does not read; its content does.
    shown = {
        row.find_element(By.CSS_SELECTOR, ".account-name").get_attribute("textContent"):
            row.find_element(By.CSS_SELECTOR, ".account-balance").text
        for row in rows
    }
    assert shown == {"Girokonto": "€1.234,50", "Kreditkarte": "(€89,90)", "EUR - Cash": "€0,00"}


def test_goals_lands_on_planning(household):
    household.get(APP + "/goals")
    WebDriverWait(household, 15).until(lambda d: d.current_url == APP + "/planning")
    WebDriverWait(household, 15).until(lambda d: d.find_elements(By.ID, "page"))
    assert household.title == "Planning · Quorrel"
    current = household.find_element(By.CSS_SELECTOR, '.sidebar [aria-current="page"]')
    assert current.get_attribute("textContent").strip() == "Planning"


def test_an_action_entry_opens_its_sheet_and_control_k_the_finder(household):
    open_page(household, "/")
    household.find_element(By.CSS_SELECTOR, '[data-sheet="account"].nav-item').click()
    sheet = household.find_element(By.ID, "coming-soon-sheet")
    WebDriverWait(household, 5).until(lambda d: sheet.get_attribute("open") is not None)
    assert household.find_element(By.ID, "coming-soon-title").text == "Add account"
    household.find_element(By.CSS_SELECTOR, "#coming-soon-sheet button").click()
    WebDriverWait(household, 5).until(lambda d: sheet.get_attribute("open") is None)

    household.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "k")
    WebDriverWait(household, 5).until(lambda d: sheet.get_attribute("open") is not None)
    assert household.find_element(By.ID, "coming-soon-title").text == "Find a feature"
    household.find_element(By.TAG_NAME, "body").send_keys(Keys.CONTROL, "k")
    WebDriverWait(household, 5).until(lambda d: sheet.get_attribute("open") is None)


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
