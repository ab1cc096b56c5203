"""Scheduled entries as a person would use them: a monthly bill added from the chrome's "Add bill"
(a refusal keeps what was typed), seen on /bills and in the dashboard's Upcoming, this month's
occurrence marked paid with another amount, the next one skipped, the bill archived; and a
recurring charge found in the history accepted as a bill."""

import datetime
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


def month_start(day, months_later=0):
    month = day.month - 1 + months_later
    return datetime.date(day.year + month // 12, month % 12 + 1, 1)


@pytest.fixture(scope="module")
def household(driver_url):
    """A dollar household with a checking account, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps(
            {"setupComplete": True, "themeChosen": True}))
        run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "kind": "bank", "name": "Checking", "openingBalance": 900,
             "currency": "USD"}))
        with open_window(driver_url, data_directory) as driver:
            driver.data_directory = data_directory
            yield driver


def stored(driver):
    return json.loads(run_quorrel(driver.data_directory, "household"))


def wait(driver, condition, timeout=10):
    return WebDriverWait(driver, timeout, ignored_exceptions=IGNORED).until(condition)


def sheet_open(driver, panel=".entry-panel"):
    return wait(driver, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet');"
        "return s && s.open && s.querySelector(arguments[0]) ? s : null", panel))


def sheet_closed(driver):
    wait(driver, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet'); return !s || !s.open"))


def toast(driver, text):
    wait(driver, lambda d: any(t.text == text for t in d.find_elements(By.CSS_SELECTOR, "#toasts .toast")))


def field(driver, element_id):
    return wait(driver, lambda d: d.find_element(By.ID, element_id))


def choose(driver, element_id, text):
    """Picks an option; a choice that redraws the form is waited for."""
    before = field(driver, element_id)
    redraws = before.get_attribute("data-refresh") is not None
    Select(before).select_by_visible_text(text)
    if redraws:
        wait(driver, lambda d: d.find_element(By.ID, element_id) != before)


def set_date(driver, element_id, day):
    driver.execute_script(
        "const input = document.getElementById(arguments[0]); input.value = arguments[1];"
        "input.dispatchEvent(new Event('input', {bubbles: true}));"
        "input.dispatchEvent(new Event('change', {bubbles: true}));",
        element_id, day.isoformat())


def open_bills(driver, month=None):
    driver.get(APP + "/bills" + (f"?month={month:%Y-%m}" if month else ""))
    wait(driver, lambda d: d.find_elements(By.ID, "bills-page"))


def text(element, selector):
    """The text of a part of an element (WebDriver's own text is empty inside some buttons)."""
    return element.find_element(By.CSS_SELECTOR, selector).get_attribute("textContent")


def occurrence_chip(driver, bill_id, day):
    return wait(driver, lambda d: d.find_element(
        By.CSS_SELECTOR, f'[data-bill="{bill_id}"] .occurrence-chip[data-sheet-query$="date={day.isoformat()}"]'))


def test_a_monthly_bill_from_add_bill_to_archived(household):
    today = datetime.date.today()
    first = month_start(today)
    following = month_start(today, 1)
    open_bills(household)
    assert household.find_element(By.CSS_SELECTOR, ".bills-empty .empty-title").text == \
        "Nothing scheduled yet."

    # Escape closes the sheet and focus goes back to the button that opened it.
    opener = household.find_element(By.CSS_SELECTOR, 'nav button[data-sheet="bill"]')
    opener.click()
    sheet_open(household, ".bill-panel")
    wait(household, lambda d: d.switch_to.active_element.get_attribute("id") == "bill-name")
    household.switch_to.active_element.send_keys(Keys.ESCAPE)
    sheet_closed(household)
    assert household.switch_to.active_element == opener

    opener.click()
    sheet_open(household, ".bill-panel")
    assert field(household, "entry-title").text == "New scheduled entry"
    choose(household, "bill-accountId", "Checking")
    choose(household, "bill-category", "Utilities")
    set_date(household, "bill-startDate", first)
    field(household, "bill-amount").send_keys("60")
    # Options: this bill is confirmed by hand.
    household.find_element(By.CSS_SELECTOR, ".bill-options summary").click()
    household.find_element(By.CSS_SELECTOR, 'input[name="autoCount"] + .switch-track').click()
    # Enter submits; without a name the form refuses and keeps what was typed.
    field(household, "bill-amount").send_keys(Keys.ENTER)
    wait(household, lambda d: d.find_element(By.ID, "bill-name-error").text == "A name is required.")
    assert field(household, "bill-form-error").text == "Required Fields Need Input"
    assert field(household, "bill-amount").get_attribute("value") == "60"
    assert household.switch_to.active_element.get_attribute("id") == "bill-name"
    household.switch_to.active_element.send_keys("Internet")
    wait(household, lambda d: d.find_element(By.ID, "bill-name-error").text == "")
    household.find_element(By.CSS_SELECTOR, "[data-save]").click()
    toast(household, "Bill added.")
    sheet_closed(household)
    bill = stored(household)["bills"][0]
    assert (bill["name"], bill["amount"], bill["category"], bill["autoPay"]) == \
        ("Internet", 60, "utilities", False)
    checking = [a for a in stored(household)["accounts"] if a["name"] == "Checking"][0]
    assert bill["accountId"] == checking["id"]

    # On /bills, under its schedule, and in the dashboard's Upcoming (overdue or due today).
    wait(household, lambda d: d.find_element(By.CSS_SELECTOR, f'[data-bill="{bill["id"]}"] .bill-name')
         .get_attribute("textContent") == "Internet")
    household.get(APP + "/")
    wait(household, lambda d: "Internet" in [n.get_attribute("textContent") for n in
                                             d.find_elements(By.CSS_SELECTOR, ".dash-upcoming .upcoming-name")])

    # This month's occurrence paid with another amount.
    open_bills(household, first)
    occurrence_chip(household, bill["id"], first).click()
    sheet_open(household, ".occurrence-panel")
    amount = field(household, "occurrence-amount")
    amount.clear()
    amount.send_keys("65.50")
    household.find_element(By.CSS_SELECTOR, 'input[name="paid"] + .switch-track').click()
    household.find_element(By.CSS_SELECTOR, ".occurrence-panel [data-save]").click()
    toast(household, "Occurrence updated.")
    sheet_closed(household)
    payment = stored(household)["billPayments"][0]
    assert (payment["occurrenceDate"], payment["paid"], payment["amount"]) == \
        (first.isoformat(), True, 65.5)
    wait(household, lambda d: "status-paid" in occurrence_chip(d, bill["id"], first)
         .get_attribute("class"))
    household.get(APP + "/")
    wait(household, lambda d: d.find_elements(By.CSS_SELECTOR, ".dash-upcoming"))
    assert "Internet" not in [n.get_attribute("textContent") for n in
                              household.find_elements(By.CSS_SELECTOR, ".dash-upcoming .upcoming-name")]

    # The next one skipped: it counts nothing.
    open_bills(household, following)
    occurrence_chip(household, bill["id"], following).click()
    sheet_open(household, ".occurrence-panel")
    household.find_element(By.CSS_SELECTOR, 'input[name="skipped"] + .switch-track').click()
    household.find_element(By.CSS_SELECTOR, ".occurrence-panel [data-save]").click()
    toast(household, "Occurrence skipped.")
    sheet_closed(household)
    skipped = [p for p in stored(household)["billPayments"]
               if p["occurrenceDate"] == following.isoformat()]
    assert skipped and skipped[0]["skipped"] is True
    wait(household, lambda d: d.find_element(By.ID, "bills-going-out").text == "$0.00")

    # Archived from its form, after a confirmation.
    household.find_element(By.CSS_SELECTOR, f'[data-bill="{bill["id"]}"] .bill-open').click()
    sheet_open(household, ".bill-panel")
    assert field(household, "entry-title").text == "Edit entry"
    household.find_element(By.CSS_SELECTOR, "[data-confirm-delete]").click()
    confirm = household.find_element(By.CSS_SELECTOR, "[data-delete-confirm]")
    assert confirm.is_displayed()
    confirm.find_element(By.CSS_SELECTOR, "[data-delete]").click()
    toast(household, "Bill archived.")
    sheet_closed(household)
    assert stored(household)["bills"][0]["active"] is False
    wait(household, lambda d: not d.find_elements(By.CSS_SELECTOR, f'[data-bill="{bill["id"]}"]'))


def test_a_detected_recurring_charge_is_accepted(household):
    today = datetime.date.today()
    for months_back in (3, 2, 1):
        day = month_start(today, -months_back).replace(day=3)
        for payee, amount in (("Netflix", 15.49), ("Daily Paper", 4)):
            run_quorrel(household.data_directory, "op", "transactions", json.dumps({
                "op": "create", "type": "payment", "method": "card", "amount": amount,
                "date": day.isoformat(), "payee": payee, "category": "subscriptions"}))
    open_bills(household)
    rows = wait(household, lambda d: d.find_elements(By.CSS_SELECTOR, ".suggestion-row"))
    assert [text(r, ".suggestion-name") for r in rows] == ["Netflix", "Daily Paper"]
    assert text(rows[0], ".suggestion-amount") == "~$15.49"
    assert text(rows[0], ".suggestion-sub").startswith("3 charges · most recent ")

    household.find_element(By.CSS_SELECTOR, 'button[aria-label="Mark as recurring: Netflix"]').click()
    toast(household, "Bill added.")
    wait(household, lambda d: [r.get_attribute("textContent") for r in
                               d.find_elements(By.CSS_SELECTOR, ".suggestion-name")] == ["Daily Paper"])
    bill = [b for b in stored(household)["bills"] if b["name"] == "Netflix"][0]
    assert (bill["frequency"], bill["amount"], bill["estimate"], bill["category"]) == \
        ("monthly", 15.49, True, "subscriptions")

    household.find_element(By.CSS_SELECTOR, 'button[aria-label="Not recurring: Daily Paper"]').click()
    toast(household, "Suggestion dismissed.")
    wait(household, lambda d: not d.find_elements(By.CSS_SELECTOR, ".suggestion-row"))
    assert stored(household)["settings"]["dismissedRecurring"] == ["daily paper::monthly"]
