"""A new person's first start: the set-up wizard's offline path from an empty data directory to
the dashboard, and the next start opening straight on the dashboard."""

import tempfile

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"


def lands_on(driver, path):
    WebDriverWait(driver, 15).until(lambda d: d.current_url == APP + path)
    WebDriverWait(driver, 15).until(lambda d: d.find_elements(By.ID, "page"))


def title(driver):
    return driver.find_element(By.CSS_SELECTOR, ".wizard-title").text


def test_the_offline_path_leads_to_the_dashboard_and_is_not_asked_again(driver_url):
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        with open_window(driver_url, data_directory) as driver:
            driver.get(APP + "/")
            lands_on(driver, "/welcome/start")
            assert title(driver) == "Welcome to Quorrel"
            assert not driver.find_elements(By.CSS_SELECTOR, ".sidebar")

            driver.find_element(By.PARTIAL_LINK_TEXT, "New user").click()
            lands_on(driver, "/welcome/new")
            assert title(driver) == "How would you like to start?"
            driver.find_element(By.PARTIAL_LINK_TEXT, "Use an offline account").click()

            lands_on(driver, "/welcome/account")
            assert title(driver) == "Create your offline account"
            username = driver.switch_to.active_element
            assert username.get_attribute("id") == "wizard-username"
            # An empty name is refused beside the field, and the form stays.
            username.send_keys(Keys.ENTER)
            WebDriverWait(driver, 15).until(
                lambda d: d.find_elements(By.CSS_SELECTOR, ".wizard-field-error"))
            assert driver.find_element(By.CSS_SELECTOR, ".wizard-field-error").text == \
                "Pick a username first."
            username = driver.find_element(By.ID, "wizard-username")
            username.send_keys("Sam", Keys.ENTER)

            lands_on(driver, "/welcome/personal")
            assert title(driver) == "Make it yours"
            assert driver.find_element(By.CSS_SELECTOR, ".wizard-progress") \
                .get_attribute("value") == "55"
            assert not driver.find_element(By.ID, "wizard-home-currency") \
                .get_attribute("disabled")
            driver.find_element(By.ID, "wizard-nickname").send_keys("Sam")
            driver.find_element(By.CSS_SELECTOR, ".wizard-submit").click()

            lands_on(driver, "/")
            assert driver.find_elements(By.CSS_SELECTOR, ".sidebar")
            assert driver.title == "Quorrel"

        settings = run_quorrel(data_directory, "op", "settings", "{}")
        assert '"setupComplete":true' in settings
        assert '"nickname":"Sam"' in settings

        with open_window(driver_url, data_directory) as driver:
            driver.get(APP + "/")
            lands_on(driver, "/")
            assert driver.find_elements(By.CSS_SELECTOR, ".sidebar")
            # The wizard is behind the household now.
            driver.get(APP + "/welcome/start")
            lands_on(driver, "/")
