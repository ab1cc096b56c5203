"""Settings and the feature finder as a person uses them: a new name saved on its own and greeted
on the dashboard, even when the page is left at once; the theme switched; the home currency of a
household with data locked; Control-K, "budget" and Enter landing on the first result; a setting
found and landed on; all data exported into the download folder and restored from it."""

import json
import os
import subprocess
import tempfile
import time
import urllib.request

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.file_detector import UselessFileDetector
from selenium.webdriver.support.ui import WebDriverWait

from conftest import free_port, open_window, run_quorrel

APP = "quorrel://app"
STALE = (StaleElementReferenceException,)


@pytest.fixture(scope="module")
def home():
    """The home folder the app runs with, so that its download folder is the test's own."""
    with tempfile.TemporaryDirectory(prefix="quorrel-home-", ignore_cleanup_errors=True) as path:
        yield path


@pytest.fixture(scope="module")
def home_driver_url(home):
    """A WebKitWebDriver whose windows run with HOME set to `home`."""
    port = free_port()
    server = subprocess.Popen(
        ["WebKitWebDriver", f"--port={port}"],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
        env={**os.environ, "HOME": home},
    )
    url = f"http://127.0.0.1:{port}"
    deadline = time.monotonic() + 20
    while True:
        try:
            urllib.request.urlopen(url + "/status", timeout=1).read()
            break
        except OSError:
            if time.monotonic() > deadline or server.poll() is not None:
                server.kill()
                pytest.fail("WebKitWebDriver did not start")
            time.sleep(0.05)
    yield url
    server.terminate()
    server.wait(timeout=10)


@pytest.fixture(scope="module")
def window(home_driver_url):
    """A household with an account and an entry, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings",
                    json.dumps({"setupComplete": True, "themeChosen": True, "nickname": "Sam"}))
        run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "kind": "bank", "name": "Checking", "openingBalance": 500}))
        run_quorrel(data_directory, "op", "transactions", json.dumps(
            {"op": "create", "type": "payment", "method": "card", "date": "2026-12-05",
             "amount": 12, "category": "dining", "payee": "Noodle bar"}))
        with open_window(home_driver_url, data_directory) as driver:
            driver.data_directory = data_directory
            yield driver


def wait_for(driver, condition, timeout=10):
    return WebDriverWait(driver, timeout, ignored_exceptions=STALE).until(condition)


def load(driver, address):
    """Loads the page anew, also when it is the page already open."""
    driver.execute_script("window.leaving = true")
    driver.get(APP + address)
    wait_for(driver, lambda d: d.execute_script(
        "return !window.leaving && document.readyState === 'complete'"), 15)


def status(driver):
    return driver.find_element(By.CSS_SELECTOR, "[data-autosave-status]").text


def greeting(driver):
    return wait_for(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".greeting-text")).text


def toast_reads(driver, text):
    wait_for(driver, lambda d: text in [t.text for t in d.find_elements(By.CSS_SELECTOR,
                                                                         "#toasts .toast")])


def marked_label(driver):
    """The label of the result Enter opens."""
    marked = driver.find_element(
        By.CSS_SELECTOR, "#finder-list [role=option][aria-selected=true] .finder-option-label")
    return marked.get_attribute("textContent")


def press_control_k(driver):
    ActionChains(driver).key_down(Keys.CONTROL).send_keys("k").key_up(Keys.CONTROL).perform()


def finder_open(driver):
    return driver.execute_script(
        "return document.getElementById('finder-sheet')?.open === true")


def test_a_new_name_is_saved_by_itself_and_greeted(window):
    load(window, "/settings?group=general")
    name = window.find_element(By.ID, "nickname")
    name.clear()
    name.send_keys("Robin")
    wait_for(window, lambda d: status(d) == "Saving…")
    wait_for(window, lambda d: status(d) == "Saved")
    window.find_element(By.CSS_SELECTOR, ".nav-item[href='/']").click()
    assert greeting(window).endswith(", Robin")

    # Leaving straight after typing still saves what was typed.
    load(window, "/settings?group=general")
    name = window.find_element(By.ID, "nickname")
    name.send_keys(Keys.CONTROL, "a")
    name.send_keys("Robin Lee")
    window.find_element(By.CSS_SELECTOR, ".nav-item[href='/']").click()
    assert wait_for(window, lambda d: greeting(d).endswith(", Robin Lee"))


def test_the_theme_switches_at_once_and_stays(window):
    load(window, "/settings?group=general")
    theme = "return document.documentElement.dataset.theme ?? 'system'"
    window.find_element(By.XPATH, "//label[@class='segment'][normalize-space()='Dark']").click()
    assert window.execute_script(theme) == "dark"
    wait_for(window, lambda d: status(d) == "Saved")
    load(window, "/")
    assert window.execute_script(theme) == "dark"

    load(window, "/settings?group=general")
    window.find_element(By.XPATH, "//label[@class='segment'][normalize-space()='System']").click()
    assert window.execute_script(theme) == "system"
    wait_for(window, lambda d: status(d) == "Saved")
    load(window, "/settings?group=general")
    assert window.execute_script(theme) == "system"


def test_the_home_currency_of_a_household_with_data_is_locked(window):
    load(window, "/settings?group=money")
    home = window.find_element(By.ID, "home-currency-select")
    assert not home.is_enabled()
    assert "Locked once you have data: it would relabel amounts, not convert them." in \
        window.find_element(By.ID, "home-currency").text
    # Trying anyway changes nothing.
    ActionChains(window).move_to_element(home).click().send_keys(Keys.DOWN).perform()
    assert home.get_attribute("value") == "USD"
    assert window.execute_script("return document.activeElement.id") != "home-currency-select"


def test_control_k_finds_budget_and_lands_on_the_first_result(window):
    load(window, "/")
    press_control_k(window)
    wait_for(window, finder_open)
    search = window.switch_to.active_element
    assert search.get_attribute("id") == "finder-input"
    search.send_keys("budget")
    wait_for(window, lambda d: marked_label(d) == "Budgets")
    search.send_keys(Keys.ENTER)
    wait_for(window, lambda d: d.current_url == APP + "/planning#planning-budgets")


def test_a_setting_is_found_and_landed_on_and_escape_gives_focus_back(window):
    load(window, "/")
    opener = window.find_element(By.CSS_SELECTOR, "[data-sheet=finder]")
    opener.click()
    wait_for(window, finder_open)
    window.switch_to.active_element.send_keys(Keys.ESCAPE)
    wait_for(window, lambda d: not finder_open(d))
    assert window.switch_to.active_element == opener

    press_control_k(window)
    wait_for(window, finder_open)
    search = window.switch_to.active_element
    search.send_keys("foreign")
    wait_for(window, lambda d: marked_label(d) == "Foreign currency")
    search.send_keys(Keys.ENTER)
    wait_for(window, lambda d: d.current_url == APP + "/settings?group=money#foreign-currency")
    landed = window.find_element(By.ID, "foreign-currency")
    assert window.execute_script(
        "const box = arguments[0].getBoundingClientRect();"
        "return box.top >= 0 && box.top < window.innerHeight", landed)


def test_all_data_is_exported_into_the_download_folder_and_restores(window, home):
    load(window, "/settings?group=data")
    window.find_element(By.CSS_SELECTOR, "#export-json button").click()
    toast_reads(window, "quorrel-export.json was saved in Downloads.")
    saved = os.path.join(home, "Downloads", "quorrel-export.json")
    with open(saved, encoding="utf-8") as file:
        exported = json.load(file)
    assert exported["app"] == "Quorrel"
    assert [entry["payee"] for entry in exported["data"]["transactions"]] == ["Noodle bar"]
    assert "Last exported on" in window.find_element(By.ID, "export-json").text

    # A change, then the export chosen as the backup to restore.
    run_quorrel(window.data_directory, "op", "transactions", json.dumps(
        {"op": "create", "type": "payment", "method": "cash", "date": "2026-12-06",
         "amount": 3, "category": "dining", "payee": "Kiosk"}))
    # The file chooser is the desktop's own; WebDriver hands the input its file as it would.
    window.execute_script(
        "document.querySelector('[data-restore-file]').classList.remove('visually-hidden')")
    # The path is on this machine already: nothing to upload to the driver.
    window.file_detector = UselessFileDetector()
    window.find_element(By.CSS_SELECTOR, "[data-restore-file]").send_keys(saved)
    dialog = wait_for(window, lambda d: d.find_element(By.ID, "restore-dialog"))
    wait_for(window, lambda d: dialog.is_displayed())
    assert "This cannot be undone." in dialog.text
    dialog.find_element(By.CSS_SELECTOR, "[data-restore-confirm]").click()
    toast_reads(window, "Restored 2 accounts and 1 transaction.")
    household = json.loads(run_quorrel(window.data_directory, "household"))
    assert [entry["payee"] for entry in household["transactions"]] == ["Noodle bar"]
