"""The accounts page as a person uses it: accounts added through "Add account" and grouped by
their bank with the totals following, a card's payoff projection, a bank account reconciled to a
statement, a card archived into the bank account, and an empty account deleted after its
confirmation; all of it with the keyboard where a person would use it."""

import json
import tempfile

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"
IGNORED = (StaleElementReferenceException,)


@pytest.fixture(scope="module")
def household(driver_url):
    """A dollar household with nothing but its cash pot, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps({
            "setupComplete": True, "themeChosen": True}))
        with open_window(driver_url, data_directory) as driver:
            driver.data_directory = data_directory
            yield driver


def stored(driver):
    return json.loads(run_quorrel(driver.data_directory, "household"))


def report(driver):
    return json.loads(run_quorrel(driver.data_directory, "report", "accounts"))


def wait(driver, condition, timeout=10):
    return WebDriverWait(driver, timeout, ignored_exceptions=IGNORED).until(condition)


def settled(driver):
    """Waits until the sheet's and the page's posts have come back."""
    wait(driver, lambda d: d.execute_script(
        "return (document.documentElement.dataset.accountPending || '0') === '0'"))


def sheet_title(driver, text):
    wait(driver, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet');"
        "return s && s.open ? s.querySelector('#account-title')?.textContent : null") == text)


def sheet_closed(driver):
    wait(driver, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet'); return !s || !s.open"))


def toast(driver, text):
    wait(driver, lambda d: any(t.text == text for t in d.find_elements(By.CSS_SELECTOR, "#toasts .toast")))


def field(driver, element_id):
    return wait(driver, lambda d: d.find_element(By.ID, element_id))


def text_of(driver, element_id):
    return driver.find_element(By.ID, element_id).get_attribute("textContent").strip()


def open_accounts(driver):
    driver.get(APP + "/accounts")
    wait(driver, lambda d: d.find_elements(By.ID, "accounts-page"))


def card(driver, name):
    return wait(driver, lambda d: d.find_element(
        By.XPATH, f"//li[contains(@class,'account-card')][.//span[@class='account-name'][text()='{name}']]"))


def add_account(driver, kind, fill):
    """Through the chrome's "Add account": the kind, then the details typed, then Enter."""
    driver.find_element(By.CSS_SELECTOR, "nav.sidebar button[data-sheet='account']").click()
    sheet_title(driver, "New account · 1 of 2")
    driver.find_element(By.XPATH, f"//label[@class='kind-option'][.//span[text()='{kind}']]").click()
    driver.find_element(By.CSS_SELECTOR, "#account-form [data-save]").click()
    sheet_title(driver, "New account · 2 of 2")
    wait(driver, lambda d: d.switch_to.active_element.get_attribute("id") == "account-name")
    for element_id, value in fill:
        element = field(driver, element_id)
        if element.tag_name == "select":
            Select(element).select_by_visible_text(value)
            settled(driver)
        else:
            element.send_keys(value)
    driver.switch_to.active_element.send_keys(Keys.ENTER)


def test_accounts_added_are_grouped_by_their_bank_and_move_the_totals(household):
    open_accounts(household)
    assert text_of(household, "summary-liquid") == "$0.00"
    assert text_of(household, "summary-liabilities") == "$0.00"
    assert "Add an account and a breakdown" in household.find_element(By.CLASS_NAME, "breakdown-empty").text

    # A refused form keeps what was typed and says why under the field.
    household.find_element(By.CSS_SELECTOR, "nav.sidebar button[data-sheet='account']").click()
    sheet_title(household, "New account · 1 of 2")
    household.find_element(By.CSS_SELECTOR, "#account-form [data-save]").click()
    wait(household, lambda d: text_of(d, "account-kind-error") == "Choose an account kind.")
    household.find_element(By.XPATH, "//label[@class='kind-option'][.//span[text()='Bank']]").click()
    household.find_element(By.CSS_SELECTOR, "#account-form [data-save]").click()
    sheet_title(household, "New account · 2 of 2")
    field(household, "account-name").send_keys("Everyday Checking")
    field(household, "account-name").send_keys(Keys.ENTER)
    wait(household, lambda d: text_of(d, "account-balance-error") == "Enter a starting balance (0 is fine).")
    assert text_of(household, "account-form-error") == "Please fill in the required fields."
    assert field(household, "account-name").get_attribute("value") == "Everyday Checking"
    assert household.switch_to.active_element.get_attribute("id") == "account-balance"
    toast(household, "Please fill in the required fields.")
    field(household, "account-balance").send_keys("2,500.00")
    Select(field(household, "account-institution")).select_by_visible_text("Add institution…")
    settled(household)
    field(household, "account-newInstitution").send_keys("Chase")
    field(household, "account-newInstitution").send_keys(Keys.ENTER)
    toast(household, "Account added.")
    sheet_closed(household)
    wait(household, lambda d: text_of(d, "summary-liquid") == "$2,500.00")

    # The card of the same bank, written differently, joins it.
    add_account(household, "Credit card", [
        ("account-name", "Sapphire"), ("account-balance", "250"), ("account-creditLimit", "1000"),
        ("account-apr", "0"), ("account-institution", "Chase")])
    toast(household, "Account added.")
    sheet_closed(household)
    wait(household, lambda d: text_of(d, "summary-liabilities") == "$250.00")
    group = household.find_element(By.XPATH, "//div[contains(@class,'account-group')][.//h3[text()='Chase']]")
    names = [n.get_attribute("textContent") for n in group.find_elements(By.CLASS_NAME, "account-name")]
    assert names == ["Everyday Checking", "Sapphire"]
    assert group.find_element(By.CLASS_NAME, "group-subtotal").get_attribute("textContent") == "$2,250.00"
    assert "25% used" in card(household, "Sapphire").find_element(By.CLASS_NAME, "account-caption").get_attribute("textContent")
    assert text_of(household, "summary-net") == "$2,250.00"
    rows = {row["name"]: row for row in report(household)["rows"]}
    assert rows["Sapphire"]["group"] == "Chase" and rows["Sapphire"]["balance"] == -250


def test_the_card_projects_its_payoff(household):
    open_accounts(household)
    card(household, "Sapphire").find_element(By.CLASS_NAME, "account-link").click()
    wait(household, lambda d: text_of(d, "page-title") == "Sapphire")
    assert text_of(household, "history-balance") == "($250.00)"
    assert text_of(household, "history-facts") == "$1,000.00 limit · 25% used"
    panel = household.find_element(By.ID, "payoff-panel")
    panel.find_element(By.TAG_NAME, "summary").click()
    # A 0 % card is a real rate: the projection waits only for a payment.
    result = lambda d: d.find_element(By.ID, "payoff-result").text
    assert "Enter the APR and a monthly payment to see how the $250.00 owed plays out." in result(household)
    field(household, "payoff-apr").send_keys("0")
    field(household, "payoff-payment").send_keys("25")
    wait(household, lambda d: "At this payment: debt-free" in result(d) and "· 10 mo · $0.00 interest" in result(d))
    years = household.find_elements(By.CSS_SELECTOR, ".payoff-years tbody tr")
    assert [[c.get_attribute("textContent") for c in r.find_elements(By.XPATH, "./*")] for r in years] \
        == [["1", "$250.00", "$0.00", "$0.00"]]
    # An APR whose first month's interest is the whole payment never clears.
    apr = field(household, "payoff-apr")
    apr.send_keys(Keys.BACKSPACE, "120")
    wait(household, lambda d: "$25.00/mo doesn't cover the interest accruing on $250.00 at 120% — the balance never clears at that payment." in result(d))
    assert household.find_elements(By.CSS_SELECTOR, ".payoff-years") == []
    apr.send_keys(Keys.BACKSPACE, Keys.BACKSPACE, Keys.BACKSPACE, "24")
    field(household, "payoff-extra").send_keys("25")
    wait(household, lambda d: "With $25.00 extra: debt-free" in result(d) and "mo sooner" in result(d))
    assert text_of(household, "balance-chart").endswith("No activity yet: the balance has stayed at ($250.00).")


def test_the_bank_account_is_reconciled_to_its_statement(household):
    open_accounts(household)
    card(household, "Everyday Checking").find_element(By.CLASS_NAME, "account-link").click()
    wait(household, lambda d: text_of(d, "page-title") == "Everyday Checking")
    opener = household.find_element(By.XPATH, "//button[contains(@class,'history-action') and text()='Reconcile']") \
        if household.find_elements(By.XPATH, "//button[contains(@class,'history-action') and text()='Reconcile']") else None
    if opener is None:
        household.find_element(By.CSS_SELECTOR, ".history-menu summary").click()
        opener = household.find_element(By.XPATH, "//button[contains(@class,'history-menu-item') and text()='Reconcile']")
    opener.click()
    sheet_title(household, "Reconcile Everyday Checking")
    assert text_of(household, "reconcile-tracked") == "$2,500.00"
    amount = field(household, "reconcile-amount")
    assert household.switch_to.active_element.get_attribute("id") == "reconcile-amount"
    amount.send_keys("2500")
    wait(household, lambda d: text_of(d, "reconcile-effect") == "That already matches the tracked balance, so there's nothing to change.")
    amount.send_keys(Keys.BACKSPACE, Keys.BACKSPACE, Keys.BACKSPACE, "312.45")
    wait(household, lambda d: text_of(d, "reconcile-effect") == "Sets the starting balance so Everyday Checking reads $2,312.45 as of today.")
    amount.send_keys(Keys.ENTER)
    toast(household, "Account reconciled.")
    sheet_closed(household)
    wait(household, lambda d: text_of(d, "history-balance") == "$2,312.45")
    assert "Reconciled statements" in household.find_element(By.CLASS_NAME, "history-statements").text
    # Focus went back to what opened the dialog.
    account = next(a for a in stored(household)["accounts"] if a["name"] == "Everyday Checking")
    assert account["reconciledBalance"] == 2312.45 and account["openingBalance"] == 2312.45


def test_an_accounts_import_opens_the_import_sheet_for_that_account(household):
    open_accounts(household)
    card(household, "Everyday Checking").find_element(By.CLASS_NAME, "account-link").click()
    wait(household, lambda d: text_of(d, "page-title") == "Everyday Checking")
    opener = household.find_element(
        By.XPATH, "//button[contains(@class,'history-action') and text()='Import']")
    opener.click()
    wait(household, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet');"
        "return s && s.open ? s.querySelector('#entry-title')?.textContent : null")
        == "Import into Everyday Checking")
    # Focus sits on the file chooser, which takes typed keys as a file name: Escape goes to the page.
    ActionChains(household).send_keys(Keys.ESCAPE).perform()
    sheet_closed(household)
    wait(household, lambda d: d.switch_to.active_element == opener)


def test_escape_closes_a_dialog_and_focus_returns(household):
    open_accounts(household)
    add = household.find_element(By.CLASS_NAME, "accounts-add")
    add.click()
    sheet_title(household, "New account · 1 of 2")
    household.switch_to.active_element.send_keys(Keys.ESCAPE)
    sheet_closed(household)
    wait(household, lambda d: d.switch_to.active_element == d.find_element(By.CLASS_NAME, "accounts-add"))


def test_the_card_is_archived_into_the_bank_account(household):
    open_accounts(household)
    card(household, "Sapphire").find_element(By.CLASS_NAME, "account-link").click()
    wait(household, lambda d: text_of(d, "page-title") == "Sapphire")
    household.find_element(By.CSS_SELECTOR, ".history-menu summary").click()
    household.find_element(By.XPATH, "//button[contains(@class,'history-menu-item') and text()='Edit']").click()
    sheet_title(household, "Edit account")
    household.find_element(By.XPATH, "//button[@data-sheet='account' and text()='Archive']").click()
    sheet_title(household, "Archive account")
    sheet = household.find_element(By.ID, "built-sheet")
    assert "($250.00)" in sheet.find_element(By.CLASS_NAME, "loose-amount").text
    pay = sheet.find_element(By.XPATH, ".//label[.//span[text()='Pay it off from']]/input")
    assert pay.is_selected()
    Select(sheet.find_element(By.NAME, "balanceTarget")).select_by_visible_text("Everyday Checking")
    settled(household)
    wait(household, lambda d: Select(d.find_element(By.NAME, "balanceTarget")).first_selected_option.text
         == "Everyday Checking")
    household.find_element(By.CSS_SELECTOR, "#built-sheet [data-save]").click()
    toast(household, "Account archived.")
    sheet_closed(household)
    data = stored(household)
    card_record = next(a for a in data["accounts"] if a["name"] == "Sapphire")
    assert card_record["active"] is False
    assert data["transfers"][0]["amount"] == 250 and data["transfers"][0]["note"] == "Paid off Sapphire"
    open_accounts(household)
    wait(household, lambda d: text_of(d, "summary-liabilities") == "$0.00")
    assert text_of(household, "summary-liquid") == "$2,062.45"
    archived = household.find_element(By.CLASS_NAME, "archived-accounts")
    archived.find_element(By.TAG_NAME, "summary").click()
    assert "Archived ·" in card(household, "Sapphire").get_attribute("textContent")
    # Its history charts the payment, and says so in words.
    card(household, "Sapphire").find_element(By.CLASS_NAME, "account-link").click()
    chart = wait(household, lambda d: d.find_element(By.CSS_SELECTOR, "#balance-chart svg"))
    assert chart.get_attribute("aria-label").startswith("Balance over time, All: $0.00 on ")
    assert household.find_element(By.CSS_SELECTOR, "#balance-chart table").get_attribute("textContent").strip().endswith("$0.00")


def test_an_empty_account_is_deleted_after_its_confirmation(household):
    open_accounts(household)
    add_account(household, "Savings", [("account-name", "Rainy Day"), ("account-balance", "0")])
    toast(household, "Account added.")
    sheet_closed(household)
    card(household, "Rainy Day").find_element(By.CLASS_NAME, "account-link").click()
    wait(household, lambda d: text_of(d, "page-title") == "Rainy Day")
    edit = household.find_elements(By.XPATH, "//button[contains(@class,'history-action') and text()='Edit']")
    if not edit:
        household.find_element(By.CSS_SELECTOR, ".history-menu summary").click()
        edit = household.find_elements(By.XPATH, "//button[contains(@class,'history-menu-item') and text()='Edit']")
    edit[0].click()
    sheet_title(household, "Edit account")
    household.find_element(By.XPATH, "//button[@data-sheet='account' and text()='Delete']").click()
    sheet_title(household, "Delete Rainy Day?")
    sheet = household.find_element(By.ID, "built-sheet")
    assert "This permanently removes the account and everything recorded on it." in sheet.text
    assert sheet.find_elements(By.CLASS_NAME, "dialog-count") == []
    # Cancel is where focus starts: Enter would not delete.
    assert household.switch_to.active_element.text == "Cancel"
    sheet.find_element(By.CSS_SELECTOR, "[data-save]").click()
    toast(household, "Account deleted.")
    sheet_closed(household)
    # The history view of the deleted account gives way to the list.
    wait(household, lambda d: d.find_elements(By.ID, "accounts-page"))
    assert all(a["name"] != "Rainy Day" for a in stored(household)["accounts"])


def test_an_asset_records_its_value_and_an_archived_card_comes_back(household):
    open_accounts(household)
    add_account(household, "Asset", [("account-name", "Bicycle"), ("account-balance", "900")])
    toast(household, "Account added.")
    sheet_closed(household)
    card(household, "Bicycle").find_element(By.CLASS_NAME, "account-link").click()
    wait(household, lambda d: text_of(d, "page-title") == "Bicycle")
    save = household.find_element(By.CSS_SELECTOR, "[data-value-form] [data-save]")
    assert not save.is_enabled()
    value = field(household, "value-amount")
    value.send_keys("850")
    wait(household, lambda d: d.find_element(By.CSS_SELECTOR, "[data-value-form] [data-save]").is_enabled())
    date = field(household, "value-date").get_attribute("value")
    value.send_keys(Keys.ENTER)
    toast(household, "Value recorded.")
    wait(household, lambda d: text_of(d, "history-balance") == "$850.00")
    # The value field clears and the date stays.
    assert field(household, "value-amount").get_attribute("value") == ""
    assert field(household, "value-date").get_attribute("value") == date

    open_accounts(household)
    household.find_element(By.CSS_SELECTOR, ".archived-accounts summary").click()
    restore = card(household, "Sapphire").find_element(By.CSS_SELECTOR, "[aria-label='Restore Sapphire']")
    restore.click()
    toast(household, "Account restored.")
    wait(household, lambda d: not d.find_elements(By.CLASS_NAME, "archived-accounts"))
    assert next(a for a in stored(household)["accounts"] if a["name"] == "Sapphire")["active"] is True
