"""The calendar as a person would use it: the month with its entries on their days, the previous
month, a day's sheet with its entries, an entry opened from its chip, and a chip dragged to
another day that stays there after a reload."""

import datetime
import json
import tempfile

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"
IGNORED = (StaleElementReferenceException,)
TODAY = datetime.date.today()
MONTH = TODAY.replace(day=1)
PREVIOUS = (MONTH - datetime.timedelta(days=1)).replace(day=1)


@pytest.fixture(scope="module")
def household(driver_url):
    """A dollar household with a payment on the 3rd and the 10th of this month and one last
    month, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps(
            {"setupComplete": True, "themeChosen": True}))
        for payee, amount, date in [("Corner Market", 42.5, MONTH.replace(day=3)),
                                    ("Bookshop", 18, MONTH.replace(day=10)),
                                    ("Old Cafe", 7, PREVIOUS.replace(day=12))]:
            run_quorrel(data_directory, "op", "transactions", json.dumps(
                {"op": "create", "type": "payment", "method": "card", "amount": amount,
                 "payee": payee, "category": "groceries", "date": date.isoformat()}))
        with open_window(driver_url, data_directory) as driver:
            driver.data_directory = data_directory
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
