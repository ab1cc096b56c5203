"""The calendar as a person would use it: the month with its entries on their days, the previous
month, a day's sheet with its entries, an entry opened from its chip, a chip dragged to another
day that stays there after a reload, deleting, skipping and marking from the day sheet, adding on
a day from the keyboard, the group and account filters, and the heat map, agenda and scheduled
panel kept in the address."""

import datetime
import json
import tempfile

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"
IGNORED = (StaleElementReferenceException,)
TODAY = datetime.date.today()
MONTH = TODAY.replace(day=1)
PREVIOUS = (MONTH - datetime.timedelta(days=1)).replace(day=1)
TOMORROW = TODAY + datetime.timedelta(days=1)


def created_id(output, name):
    return json.loads(output)[name]["id"]


@pytest.fixture(scope="module")
def household(driver_url):
    """A dollar household with a payment on the 3rd and the 10th of this month and one last
    month, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps(
            {"setupComplete": True, "themeChosen": True}))
        run_quorrel(data_directory, "op", "settings", json.dumps(
            {"categoryGroups": {"home": ["utilities"]}}))
        everyday = created_id(run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "name": "Everyday", "kind": "bank", "openingBalance": 100,
             "currency": "USD"})), "account")
        for payee, amount, date, category, account in [
                ("Corner Market", 42.5, MONTH.replace(day=3), "groceries", None),
                ("Bookshop", 18, MONTH.replace(day=10), "groceries", None),
                ("Old Cafe", 7, PREVIOUS.replace(day=12), "groceries", None),
                ("Pharmacy", 12, MONTH.replace(day=5), "health", everyday),
                ("Dinner out", 55, MONTH.replace(day=6), "dining", None)]:
            draft = {"op": "create", "type": "payment", "method": "card", "amount": amount,
                     "payee": payee, "category": category, "date": date.isoformat()}
            if account:
                draft["accountId"] = account
            run_quorrel(data_directory, "op", "transactions", json.dumps(draft))
        for name, start in [("Water", MONTH.replace(day=20)), ("Internet", TOMORROW)]:
            run_quorrel(data_directory, "op", "bills", json.dumps(
                {"op": "create", "name": name, "direction": "out", "amount": 30,
                 "frequency": "monthly", "startDate": start.isoformat(),
                 "category": "utilities", "autoPay": False}))
        with open_window(driver_url, data_directory) as driver:
            driver.data_directory = data_directory
            driver.everyday = everyday
            yield driver


def wait(driver, condition, timeout=10):
    return WebDriverWait(driver, timeout, ignored_exceptions=IGNORED).until(condition)


def cell(driver, date):
    return wait(driver, lambda d: d.find_element(
        By.CSS_SELECTOR, f'.calendar-day[data-date="{date.isoformat()}"]'))


def chip_texts(driver, date):
    return [c.get_attribute("textContent")
            for c in cell(driver, date).find_elements(By.CSS_SELECTOR, ".calendar-chip")]


def sheet_title(driver):
    return wait(driver, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet');"
        "const t = s && s.open && s.querySelector('#entry-title'); return t && t.textContent"))


def close_sheet(driver):
    driver.execute_script("document.getElementById('built-sheet').close()")


def test_month_previous_month_and_day_sheet(household):
    driver = household
    driver.get(APP + "/calendar")
    assert any("Corner Market" in text for text in chip_texts(driver, MONTH.replace(day=3)))
    assert "$42.50" in cell(driver, MONTH.replace(day=3)).find_element(
        By.CSS_SELECTOR, ".calendar-net").text
    driver.find_element(By.ID, "calendar-previous").click()
    wait(driver, lambda d: any("Old Cafe" in t for t in chip_texts(d, PREVIOUS.replace(day=12))))
    assert f"month={PREVIOUS:%Y-%m}" in driver.current_url

    driver.get(APP + "/calendar")
    cell(driver, MONTH.replace(day=3)).find_element(By.CSS_SELECTOR, ".calendar-day-number").click()
    assert sheet_title(driver).startswith("Entries on ")
    assert "Corner Market" in driver.find_element(By.ID, "built-sheet").get_attribute("textContent")
    close_sheet(driver)


def test_a_chip_opens_its_entry(household):
    driver = household
    driver.get(APP + "/calendar")
    cell(driver, MONTH.replace(day=10)).find_element(By.CSS_SELECTOR, ".calendar-chip").click()
    wait(driver, lambda d: "Bookshop" in d.find_element(By.ID, "built-sheet").get_attribute(
        "textContent"))
    close_sheet(driver)


def test_dragging_a_chip_re_dates_its_entry(household):
    driver = household
    driver.get(APP + "/calendar")
    source = MONTH.replace(day=10)
    target = MONTH.replace(day=12)
    chip = cell(driver, source).find_element(By.CSS_SELECTOR, ".calendar-chip")
    ActionChains(driver).click_and_hold(chip).move_by_offset(8, 0).move_to_element(
        cell(driver, target)).release().perform()
    wait(driver, lambda d: any("Bookshop" in t for t in chip_texts(d, target)))
    driver.refresh()
    wait(driver, lambda d: any("Bookshop" in t for t in chip_texts(d, target)))
    assert not any("Bookshop" in t for t in chip_texts(driver, source))
    stored = json.loads(run_quorrel(driver.data_directory, "household"))
    moved = [t for t in stored["transactions"] if t.get("payee") == "Bookshop"]
    assert moved[0]["date"].startswith(target.isoformat())


def open_day(driver, date):
    cell(driver, date).find_element(By.CSS_SELECTOR, ".calendar-day-number").click()
    wait(driver, lambda d: sheet_title(d).startswith("Entries on "))
    return driver.find_element(By.ID, "built-sheet")


def sheet_text(driver):
    return driver.find_element(By.ID, "built-sheet").get_attribute("textContent")


def test_deleting_an_entry_from_its_day_asks_first(household):
    driver = household
    day = MONTH.replace(day=6)
    driver.get(APP + "/calendar")
    sheet = open_day(driver, day)
    sheet.find_element(By.CSS_SELECTOR, "[data-calendar-delete]").click()
    confirm = sheet.find_element(By.CSS_SELECTOR, "[data-calendar-confirm]")
    assert confirm.is_displayed()
    confirm.find_element(By.CSS_SELECTOR, "[data-calendar-cancel]").click()
    assert not confirm.is_displayed()
    assert "Dinner out" in sheet_text(driver)

    sheet.find_element(By.CSS_SELECTOR, "[data-calendar-delete]").click()
    sheet.find_element(By.CSS_SELECTOR, ".calendar-delete-yes").click()
    wait(driver, lambda d: "Dinner out" not in sheet_text(d))
    assert not any("Dinner out" in t for t in chip_texts(driver, day))
    close_sheet(driver)
    stored = json.loads(run_quorrel(driver.data_directory, "household"))
    assert not [t for t in stored["transactions"] if t.get("payee") == "Dinner out"]


def test_marking_and_skipping_an_occurrence_from_its_day(household):
    driver = household
    day = MONTH.replace(day=20)
    driver.get(APP + "/calendar")
    open_day(driver, day)
    water = "//dialog[@id='built-sheet']//li[contains(., 'Water')]"
    driver.find_element(By.XPATH, water + "//button[contains(@class, 'calendar-mark')]").click()
    wait(driver, lambda d: d.find_element(
        By.XPATH, water + "//button[contains(@class, 'calendar-mark')]").text == "Mark unpaid")
    wait(driver, lambda d: any("Water" in c.get_attribute("textContent") for c in cell(
        d, day).find_elements(By.CSS_SELECTOR, ".calendar-chip.paid")))

    driver.find_element(By.XPATH, water + "//button[contains(@class, 'calendar-skip')]").click()
    wait(driver, lambda d: "Water" not in sheet_text(d))
    assert not any("Water" in t for t in chip_texts(driver, day))
    close_sheet(driver)
    stored = json.loads(run_quorrel(driver.data_directory, "household"))
    marks = [p for p in stored["billPayments"] if p["occurrenceDate"] == day.isoformat()]
    assert marks and marks[0].get("skipped") is True


def test_n_adds_an_entry_on_the_selected_day(household):
    driver = household
    driver.get(APP + "/calendar")
    cell(driver, MONTH)
    driver.execute_script("document.activeElement?.blur()")
    ActionChains(driver).send_keys(Keys.ARROW_RIGHT).perform()
    wait(driver, lambda d: "selected" in cell(d, MONTH).get_attribute("class"))
    ActionChains(driver).send_keys(Keys.ARROW_RIGHT).perform()
    second = MONTH.replace(day=2)
    wait(driver, lambda d: "selected" in cell(d, second).get_attribute("class"))
    ActionChains(driver).send_keys("n").perform()
    assert sheet_title(driver).startswith("Add for ")
    assert "Schedule a bill" in sheet_text(driver)
    driver.find_element(By.ID, "calendar-add-log").click()
    date_field = wait(driver, lambda d: d.find_element(By.ID, "txn-date"))
    assert date_field.get_attribute("value") == second.isoformat()
    close_sheet(driver)


def open_filters(driver):
    details = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".calendar-more"))
    if details.get_attribute("open") is None:
        details.find_element(By.TAG_NAME, "summary").click()


def shown_labels(driver):
    return [c.get_attribute("textContent") for c in driver.find_elements(
        By.CSS_SELECTOR, "#calendar-grid .calendar-day:not(.outside) .calendar-chip")]


def test_group_and_account_filters_stay_in_the_address(household):
    driver = household
    driver.get(APP + "/calendar")
    open_filters(driver)
    driver.find_element(By.XPATH, "//fieldset[@id='calendar-groups']//label[normalize-space()='Home']").click()
    wait(driver, lambda d: "group=home" in d.current_url)
    labels = wait(driver, lambda d: shown_labels(d) or None)
    assert all("Water" in t or "Internet" in t for t in labels)
    assert not any("Corner Market" in t for t in labels)

    driver.get(APP + "/calendar")
    open_filters(driver)
    driver.find_element(By.XPATH, "//fieldset[@id='calendar-accounts']//label[normalize-space()='Everyday']").click()
    wait(driver, lambda d: f"account={driver.everyday}" in d.current_url)
    wait(driver, lambda d: [t for t in shown_labels(d)] and all(
        "Pharmacy" in t for t in shown_labels(d)))
    driver.refresh()
    wait(driver, lambda d: shown_labels(d) and all("Pharmacy" in t for t in shown_labels(d)))


def test_heat_map_agenda_and_scheduled_panel(household):
    driver = household
    driver.get(APP + "/calendar")
    wait(driver, lambda d: d.find_element(By.LINK_TEXT, "Heat map")).click()
    wait(driver, lambda d: "view=heatmap" in d.current_url)
    driver.refresh()
    grid = wait(driver, lambda d: d.find_element(By.ID, "calendar-grid"))
    assert "heat-map" in grid.get_attribute("class")
    assert not driver.find_elements(By.CSS_SELECTOR, "#calendar-grid .calendar-chip")
    assert cell(driver, MONTH.replace(day=3)).get_attribute("style")

    driver.find_element(By.LINK_TEXT, "Transactions").click()
    agenda = wait(driver, lambda d: d.find_element(By.ID, "calendar-agenda"))
    assert "view=agenda" in driver.current_url
    assert driver.find_element(By.ID, "calendar-agenda-count").text.endswith("entries")
    assert "Corner Market" in agenda.get_attribute("textContent")

    driver.find_element(By.ID, "calendar-rail-toggle").click()
    rail = wait(driver, lambda d: d.find_element(By.ID, "calendar-rail"))
    assert "rail=1" in driver.current_url and "view=agenda" in driver.current_url
    assert "Tap when a bill is paid or income lands." in rail.text
    item = f'.calendar-rail-item[data-date="{TOMORROW.isoformat()}"]'
    wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, item)).find_element(
        By.CSS_SELECTOR, ".calendar-tick").click()
    wait(driver, lambda d: not d.find_elements(By.CSS_SELECTOR, item))
    stored = json.loads(run_quorrel(driver.data_directory, "household"))
    assert [p for p in stored["billPayments"]
            if p["occurrenceDate"] == TOMORROW.isoformat() and p.get("paid") is True]

    # The panel stays open on the next visit, even from an address that does not say.
    driver.get(APP + "/calendar")
    wait(driver, lambda d: d.find_element(By.ID, "calendar-rail"))
    driver.find_element(By.ID, "calendar-rail-toggle").click()
    wait(driver, lambda d: not d.find_elements(By.ID, "calendar-rail"))
