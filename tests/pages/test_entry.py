"""Recording money by hand as a person would: the transaction sheet from the floating button, a
payment with a new payee and tags, editing and deleting it, a split that does not add up,
transfers within and across currencies, and a category created from the picker."""

import json
import tempfile

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"
IGNORED = (StaleElementReferenceException,)


@pytest.fixture(scope="module")
def household(driver_url):
    """A dollar household with a checking account and a euro cash pot, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps({
            "setupComplete": True, "themeChosen": True, "foreignCurrency": "EUR"}))
        run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "kind": "bank", "name": "Checking", "openingBalance": 500,
             "currency": "USD"}))
        with open_window(driver_url, data_directory) as driver:
            driver.data_directory = data_directory
            yield driver


def stored(driver):
    return json.loads(run_quorrel(driver.data_directory, "household"))


def wait(driver, condition, timeout=10):
    return WebDriverWait(driver, timeout, ignored_exceptions=IGNORED).until(condition)


def sheet_open(driver):
    return wait(driver, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet'); return s && s.open && s.querySelector('.entry-panel') ? s : null"))


def sheet_closed(driver):
    wait(driver, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet'); return !s || !s.open"))


def toast(driver, text):
    wait(driver, lambda d: any(t.text == text for t in d.find_elements(By.CSS_SELECTOR, "#toasts .toast")))


def field(driver, element_id):
    return wait(driver, lambda d: d.find_element(By.ID, element_id))


def settled(driver):
    """Waits until the form's redraws have come back."""
    wait(driver, lambda d: d.execute_script(
        "return (document.documentElement.dataset.entryPending || '0') === '0'"))


def choose(driver, element_id, text):
    Select(field(driver, element_id)).select_by_visible_text(text)
    settled(driver)


def open_new_sheet(driver):
    driver.get(APP + "/")
    wait(driver, lambda d: d.find_elements(By.ID, "page"))
    driver.find_element(By.CSS_SELECTOR, 'button.fab[aria-label="Add transaction"]').click()
    sheet_open(driver)
    # Focus lands on the first field.
    wait(driver, lambda d: d.switch_to.active_element.get_attribute("id") == "txn-accountId")


def choose_account(driver, name):
    select = Select(field(driver, "txn-accountId"))
    for option in select.options:
        if option.text.startswith(name + " ·"):
            select.select_by_visible_text(option.text)
            settled(driver)
            return
    raise AssertionError(f"no account {name}")


def test_a_payment_with_a_new_payee_and_tags_then_edited_and_deleted(household):
    open_new_sheet(household)
    choose_account(household, "Checking")
    wait(household, lambda d: d.find_element(By.ID, "txn-amount"))
    field(household, "txn-amount").send_keys("42.50")
    choose(household, "txn-category", "Dining")
    household.find_element(By.CSS_SELECTOR, ".entry-details summary").click()
    field(household, "txn-payee").send_keys("Corner Bistro")
    tags = field(household, "txn-tag-entry")
    tags.send_keys("Lunch,")
    tags.send_keys("work")
    tags.send_keys(Keys.ENTER)
    chips = [c.text for c in household.find_elements(By.CSS_SELECTOR, ".tag-chip .tag-text")]
    assert chips == ["lunch", "work"]
    household.find_element(By.CSS_SELECTOR, "[data-save]").click()
    toast(household, "Transaction added.")
    sheet_closed(household)
    # The new entry is at the top of Recent activity.
    wait(household, lambda d: d.find_element(By.CSS_SELECTOR, ".recent-title")
         .get_attribute("textContent") == "Corner Bistro")
    entry = stored(household)["transactions"][0]
    assert entry["payee"] == "Corner Bistro" and entry["amount"] == 42.5
    assert entry["tags"] == ["lunch", "work"]

    # Open it from Recent activity, edit the amount.
    household.find_element(By.CSS_SELECTOR, ".recent-row").click()
    sheet_open(household)
    assert household.find_element(By.ID, "entry-title").text == "Transaction details"
    household.find_element(By.CSS_SELECTOR, "#built-sheet [data-sheet-query]").click()
    wait(household, lambda d: d.find_element(By.ID, "entry-title").text == "Edit transaction")
    amount = field(household, "txn-amount")
    amount.clear()
    amount.send_keys("45")
    amount.send_keys(Keys.ENTER)
    toast(household, "Transaction updated.")
    sheet_closed(household)
    assert stored(household)["transactions"][0]["amount"] == 45

    # Delete it through the confirmation.
    wait(household, lambda d: d.find_element(By.CSS_SELECTOR, ".recent-row")).click()
    sheet_open(household)
    household.find_element(By.CSS_SELECTOR, "#built-sheet [data-sheet-query]").click()
    wait(household, lambda d: d.find_element(By.ID, "entry-title").text == "Edit transaction")
    household.find_element(By.CSS_SELECTOR, "[data-confirm-delete]").click()
    confirm = household.find_element(By.CSS_SELECTOR, "[data-delete-confirm]")
    assert "Delete transaction?" in confirm.text
    confirm.find_element(By.CSS_SELECTOR, "[data-delete]").click()
    toast(household, "Transaction deleted.")
    sheet_closed(household)
    assert stored(household)["transactions"] == []


def test_a_split_that_does_not_add_up_sends_nothing(household):
    open_new_sheet(household)
    choose_account(household, "Checking")
    field(household, "txn-amount").send_keys("100")
    choose(household, "txn-category", "Groceries")
    household.find_element(By.CSS_SELECTOR, ".switch-field").click()
    settled(household)
    wait(household, lambda d: len(d.find_elements(By.NAME, "partAmount")) == 2)
    parts = household.find_elements(By.NAME, "partAmount")
    parts[0].clear()
    parts[0].send_keys("60")
    Select(household.find_elements(By.NAME, "partCategory")[1]).select_by_visible_text("Dining")
    settled(household)
    wait(household, lambda d: len(d.find_elements(By.NAME, "partAmount")) == 2
         and d.find_elements(By.NAME, "partCategory")[1].get_attribute("value") == "dining")
    part = household.find_elements(By.NAME, "partAmount")[1]
    part.send_keys("30")
    wait(household, lambda d: d.find_element(By.ID, "txn-split-summary").text == "Remaining: $10.00")
    household.find_element(By.CSS_SELECTOR, "[data-save]").click()
    wait(household, lambda d: d.find_element(By.ID, "txn-splits-error").text
         == "Split parts must add up to the total.")
    assert household.find_element(By.ID, "txn-form-error").text == "Required Fields Need Input"
    # Focus moves to the first field in error.
    assert household.switch_to.active_element.get_attribute("name") == "partCategory"
    assert stored(household)["transactions"] == []
    # Fixing it clears the message as it is typed.
    part = household.find_elements(By.NAME, "partAmount")[1]
    part.send_keys(Keys.BACKSPACE, Keys.BACKSPACE, "40")
    wait(household, lambda d: d.find_element(By.ID, "txn-splits-error").text == "")
    household.find_element(By.CSS_SELECTOR, "#built-sheet .entry-close").click()
    sheet_closed(household)


def test_transfers_within_and_across_currencies(household):
    open_new_sheet(household)
    household.find_element(By.XPATH, "//fieldset[@aria-label='What are you logging?']//span[text()='Transfer']").click()
    settled(household)
    wait(household, lambda d: d.find_element(By.ID, "entry-title").text == "Log transfer")
    choose(household, "transfer-fromAccountId", "Checking")
    choose(household, "transfer-toAccountId", "USD - Cash")
    wait(household, lambda d: d.find_element(By.ID, "transfer-toAccountId").get_attribute("value") == "sys-cash-USD")
    field(household, "transfer-amount").send_keys("60")
    household.find_element(By.CSS_SELECTOR, "[data-save]").click()
    toast(household, "Transfer logged.")
    sheet_closed(household)

    open_new_sheet(household)
    household.find_element(By.XPATH, "//fieldset[@aria-label='What are you logging?']//span[text()='Transfer']").click()
    settled(household)
    wait(household, lambda d: d.find_element(By.ID, "entry-title").text == "Log transfer")
    choose(household, "transfer-fromAccountId", "Checking")
    choose(household, "transfer-toAccountId", "EUR - Cash")
    received = field(household, "transfer-toAmount")
    field(household, "transfer-amount").send_keys("110")
    received = field(household, "transfer-toAmount")
    received.send_keys("100")
    wait(household, lambda d: "Effective rate: 1.1000 $ / 1 €" in d.find_element(By.ID, "transfer-rate").text)
    household.find_element(By.CSS_SELECTOR, "[data-save]").click()
    toast(household, "Transfer logged.")
    sheet_closed(household)
    transfers = stored(household)["transfers"]
    assert [t["amount"] for t in transfers] == [60, 110]
    assert transfers[1]["toAmount"] == 100 and transfers[1]["toCurrency"] == "EUR"
    assert transfers[1]["rate"] == pytest.approx(1.1)


def test_a_category_created_from_the_picker_is_used_at_once(household):
    open_new_sheet(household)
    choose_account(household, "Checking")
    field(household, "txn-amount").send_keys("30")
    choose(household, "txn-category", "Add spend category")
    dialog = wait(household, lambda d: d.find_element(By.ID, "category-dialog"))
    wait(household, lambda d: dialog.get_attribute("open") is not None)
    name = household.find_element(By.ID, "category-name")
    name.send_keys("Gym")
    name.send_keys(Keys.ENTER)
    toast(household, "Settings saved.")
    wait(household, lambda d: d.find_element(By.ID, "txn-category").get_attribute("value") == "gym")
    household.find_element(By.CSS_SELECTOR, "[data-save]").click()
    toast(household, "Transaction added.")
    sheet_closed(household)
    data = stored(household)
    assert "gym" in data["settings"]["categories"]
    assert data["transactions"][-1]["category"] == "gym"
