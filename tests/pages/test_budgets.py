"""Budgets as a person would: a budget set in place on a category of the Budgets tab, the row
updated at once and still there after a reload, and Escape leaving a budget as it was."""

import datetime
import json
import tempfile

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"
IGNORED = (StaleElementReferenceException,)


@pytest.fixture(scope="module")
def household(driver_url):
    """A dollar household with 60 of groceries spent this month, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps(
            {"setupComplete": True, "themeChosen": True}))
        run_quorrel(data_directory, "op", "transactions", json.dumps(
            {"op": "create", "type": "payment", "method": "card", "category": "groceries",
             "amount": 60, "currency": "USD",
             "date": datetime.date.today().replace(day=1).isoformat()}))
        with open_window(driver_url, data_directory) as driver:
            driver.data_directory = data_directory
            yield driver


def wait(driver, condition, timeout=15):
    return WebDriverWait(driver, timeout, ignored_exceptions=IGNORED).until(condition)


def budget_button(driver, category):
    return wait(driver, lambda d: d.find_element(
        By.CSS_SELECTOR, f'.budget-row[data-category="{category}"] .budget-edit'))


def row_text(driver, category):
    return driver.find_element(By.CSS_SELECTOR, f'.budget-row[data-category="{category}"]').text


def test_a_budget_set_in_place_updates_the_row_and_survives_a_reload(household):
    driver = household
    driver.get(APP + "/planning?tab=budgets")
    button = budget_button(driver, "groceries")
    assert button.text == "Set budget"
    button.click()
    field = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".budget-input"))
    field.send_keys("250", Keys.ENTER)
    wait(driver, lambda d: budget_button(d, "groceries").text == "$250.00")
    wait(driver, lambda d: "$190.00" in row_text(d, "groceries"))
    stored = json.loads(run_quorrel(driver.data_directory, "household"))
    assert stored["settings"]["budgets"]["groceries"] == 250

    driver.refresh()
    assert budget_button(driver, "groceries").text == "$250.00"
    assert "24%" in row_text(driver, "groceries")


def test_escape_leaves_the_budget_as_it_was(household):
    driver = household
    driver.get(APP + "/planning?tab=budgets")
    budget_button(driver, "groceries").click()
    field = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".budget-input"))
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("999", Keys.ESCAPE)
    wait(driver, lambda d: not d.find_elements(By.CSS_SELECTOR, ".budget-input"))
    assert budget_button(driver, "groceries").text == "$250.00"
    assert driver.switch_to.active_element == budget_button(driver, "groceries")
    stored = json.loads(run_quorrel(driver.data_directory, "household"))
    assert stored["settings"]["budgets"]["groceries"] == 250

