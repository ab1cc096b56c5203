"""Looking through the ledger as a person would: a payee typed into the search shows only its
entries and their total, a date preset and a category add their tokens, the address keeps the
search, and a result opens the entry's details."""

import datetime
import json
import os
import tempfile

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select, WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"
IGNORED = (StaleElementReferenceException,)


def first_of_last_month(today):
    first = today.replace(day=1)
    return (first - datetime.timedelta(days=1)).replace(day=1)


@pytest.fixture(scope="module")
def window(driver_url):
    """A household with a few months of payments and an income, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps(
            {"setupComplete": True, "themeChosen": True}))
        run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "kind": "bank", "name": "Checking", "openingBalance": 900,
             "currency": "USD"}))
        last_month = first_of_last_month(datetime.date.today())
        entries = [
            ("payment", 42.5, "Fresh Market", "groceries", last_month.replace(day=3)),
            ("payment", 17.25, "Fresh Market", "dining", last_month.replace(day=9)),
            ("payment", 60, "Fresh Market", "groceries", last_month - datetime.timedelta(days=40)),
            ("payment", 23, "Corner Cafe", "dining", last_month.replace(day=12)),
            ("income", 2500, "Acme Payroll", "salary", last_month.replace(day=1)),
        ]
        for kind, amount, payee, category, day in entries:
            run_quorrel(data_directory, "op", "transactions", json.dumps(
                {"op": "create", "type": kind, "method": "card", "amount": amount,
                 "payee": payee, "category": category, "date": day.isoformat()}))
        with open_window(driver_url, data_directory) as driver:
            yield driver


def wait(driver, condition, timeout=10):
    return WebDriverWait(driver, timeout, ignored_exceptions=IGNORED).until(condition)


def text_of(driver, element_id):
    return driver.find_element(By.ID, element_id).text


def shows(driver, element_id, text):
    wait(driver, lambda d: text_of(d, element_id) == text)


def screenshot(driver, name):
    folder = os.environ.get("QUORREL_SCREENSHOTS")
    if not folder:
        return
    for theme in ("light", "dark"):
        driver.execute_script("document.documentElement.dataset.theme = arguments[0]", theme)
        driver.save_screenshot(os.path.join(folder, f"{name}-{theme}.png"))
    driver.execute_script("delete document.documentElement.dataset.theme")


def test_typing_a_payee_shows_its_entries_and_total(window):
    window.get(f"{APP}/find")
    shows(window, "find-count", "5 entries")
    search = window.find_element(By.ID, "find-q")
    search.send_keys("fresh mar")
    shows(window, "find-count", "3 entries")
    screenshot(window, "find-results")
    assert text_of(window, "find-total") == "\u2212$119.75"
    titles = {row.get_attribute("textContent")
              for row in window.find_elements(By.CSS_SELECTOR, "#find-results .find-title")}
    assert titles == {"Fresh Market"}
    wait(window, lambda d: "q=fresh" in d.current_url)
    # The address keeps the search: opening it again shows the same results.
    window.get(window.current_url)
    assert window.find_element(By.ID, "find-q").get_attribute("value") == "fresh mar"
    shows(window, "find-count", "3 entries")


def test_a_preset_and_a_category_show_as_tokens(window):
    window.get(f"{APP}/find?q=fresh")
    window.find_element(By.CSS_SELECTOR, ".find-filters-button").click()
    window.find_element(By.LINK_TEXT, "Last month").click()
    shows(window, "find-count", "2 entries")
    window.find_element(By.CSS_SELECTOR, ".find-filters-button").click()
    Select(window.find_element(By.NAME, "category")).select_by_visible_text("groceries")
    shows(window, "find-count", "1 entry")
    assert text_of(window, "find-total") == "\u2212$42.50"
    tokens = [token.text for token in window.find_elements(By.CSS_SELECTOR, ".find-token")]
    assert tokens == ["Last month ×", "groceries ×"]
    assert text_of(window, "find-filter-count") == "2"
    screenshot(window, "find-filters")


def test_a_result_opens_the_entry_details(window):
    window.get(f"{APP}/find?q=corner")
    window.find_element(By.CSS_SELECTOR, "#find-results .find-row").click()
    panel = wait(window, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet');"
        "return s && s.open && s.querySelector('.entry-panel') ? s : null"))
    assert "Corner Cafe" in panel.text
