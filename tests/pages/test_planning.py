"""Planning as a person would: a goal created from its sheet, a refusal that keeps what was typed,
a contribution that puts the goal on track; a scenario with a loan and a purchase, pinned and
compared on the board and in the table; the risk view's bands and its success line."""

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
    """A dollar household with a checking account holding 5,000, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps({
            "setupComplete": True, "themeChosen": True,
            "assumptions": {"growthRate": 0.05, "inflationRate": 0.02,
                            "monthlyContribution": 500, "horizonYears": 5,
                            "targetAmount": 40000}}))
        run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "kind": "bank", "name": "Checking", "openingBalance": 5000,
             "currency": "USD"}))
        with open_window(driver_url, data_directory) as driver:
            driver.data_directory = data_directory
            yield driver


def stored(driver):
    return json.loads(run_quorrel(driver.data_directory, "household"))


def wait(driver, condition, timeout=15):
    return WebDriverWait(driver, timeout, ignored_exceptions=IGNORED).until(condition)


def sheet_open(driver):
    return wait(driver, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet');"
        "return s && s.open && s.querySelector('.planning-panel') ? s : null"))


def sheet_closed(driver):
    wait(driver, lambda d: d.execute_script(
        "const s = document.getElementById('built-sheet'); return !s || !s.open"))


def toast(driver, text):
    wait(driver, lambda d: any(t.text == text for t in d.find_elements(By.CSS_SELECTOR, "#toasts .toast")))


def field(driver, element_id):
    return wait(driver, lambda d: d.find_element(By.ID, element_id))


def settled(driver):
    wait(driver, lambda d: d.execute_script(
        "return (document.documentElement.dataset.planningPending ?? '0') === '0'"))


def set_date(driver, element_id, value):
    driver.execute_script(
        "const f = document.getElementById(arguments[0]); f.value = arguments[1];"
        "f.dispatchEvent(new Event('change', {bubbles: true}))", element_id, value)


def in_six_months():
    today = datetime.date.today()
    month = today.month + 6
    year = today.year + (month - 1) // 12
    return datetime.date(year, (month - 1) % 12 + 1, 15).isoformat()


def test_a_goal_is_created_refused_kept_and_put_on_track(household):
    driver = household
    driver.get(APP + "/planning?tab=goals")
    opener = wait(driver, lambda d: d.find_element(By.XPATH, "//button[normalize-space()='New goal']"))
    opener.click()
    sheet_open(driver)
    target = field(driver, "goal-target")
    target.send_keys("1200")
    # Enter submits; without a name the form refuses, keeps the target and says why.
    target.send_keys(Keys.ENTER)
    wait(driver, lambda d: d.find_element(By.ID, "goal-name-error").text == "A name is required.")
    assert field(driver, "goal-target").get_attribute("value") == "1200"
    assert field(driver, "goal-form-error").text == "Required Fields Need Input"
    name = field(driver, "goal-name")
    name.send_keys("Trip")
    set_date(driver, "goal-targetDate", in_six_months())
    settled(driver)
    field(driver, "goal-name").send_keys(Keys.ENTER)
    toast(driver, "Goal added.")
    sheet_closed(driver)
    wait(driver, lambda d: d.switch_to.active_element.text == "New goal")
    card = wait(driver, lambda d: d.find_element(By.XPATH, "//li[contains(@class,'goal-card')][.//h3[.='Trip']]"))
    assert "Save $200.00/mo to hit the target" in card.text or "Save $240.00/mo" in card.text

    card.find_element(By.XPATH, ".//button[.='Add contribution']").click()
    sheet_open(driver)
    amount = field(driver, "contribution-amount")
    amount.send_keys("700")
    amount.send_keys(Keys.ENTER)
    toast(driver, "Contribution added.")
    # The sheet stays open for the next one, its amount cleared, the deposit in its history.
    wait(driver, lambda d: d.find_element(By.ID, "contribution-amount").get_attribute("value") == "")
    assert "$700.00" in driver.find_element(By.CSS_SELECTOR, ".goal-history").text
    field(driver, "contribution-amount").send_keys(Keys.ESCAPE)
    sheet_closed(driver)
    card = wait(driver, lambda d: d.find_element(
        By.XPATH, "//li[contains(@class,'goal-card')][.//h3[.='Trip']][contains(., '$700.00')]"))
    assert card.find_element(By.CSS_SELECTOR, ".goal-status").text == "On track"
    goals = stored(driver)["goals"]
    assert [goal["name"] for goal in goals] == ["Trip"]
    assert [c["amount"] for c in stored(driver)["goalContributions"]] == [700]


def test_a_scenario_with_a_loan_and_a_purchase_is_pinned_and_compared(household):
    driver = household
    driver.get(APP + "/planning?tab=scenarios")
    wait(driver, lambda d: d.find_element(By.XPATH, "//button[.='Start from scratch']")).click()
    sheet_open(driver)
    name = field(driver, "scenario-name")
    name.clear()
    name.send_keys("Loan and car")
    driver.find_element(By.XPATH, "//div[@aria-label='Add a decision']/button[.='Loan']").click()
    principal = field(driver, "d0.principal")
    principal.clear()
    principal.send_keys("12000")
    term = field(driver, "d0.term")
    term.clear()
    term.send_keys("12")
    driver.find_element(By.XPATH, "//div[@aria-label='Add a decision']/button[.='Purchase']").click()
    price = field(driver, "d1.price")
    assert field(driver, "d0.principal").get_attribute("value") == "12000"
    price.clear()
    price.send_keys("20000")
    settled(driver)
    driver.find_element(By.CSS_SELECTOR, "#scenario-panel [data-save]").click()
    toast(driver, "Scenarios saved.")
    sheet_closed(driver)
    card = wait(driver, lambda d: d.find_element(
        By.XPATH, "//li[contains(@class,'scenario-card')][.//h3[.='Loan and car']]"))
    assert "Borrow $12,000.00 @ 0.0% · 12 mo" in card.text
    assert "Buy $20,000.00 · paid in cash" in card.text
    assert "New loan: $1,000.00/mo · interest $0.00 · clears" in card.text
    assert card.find_element(By.XPATH, ".//button[.='Unpin']")  # a saved scenario is pinned
    scenario = stored(driver)["scenarios"][0]
    assert [d["kind"] for d in scenario["decisions"]] == ["loan", "purchase"]

    driver.find_element(By.LINK_TEXT, "Table").click()
    table = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".plan-table"))
    heads = [th.text for th in table.find_elements(By.CSS_SELECTOR, "thead th")]
    assert heads == ["Year", "Your current path", "Loan and car"]
    assert len(table.find_elements(By.CSS_SELECTOR, "tbody tr")) == 6  # today and five years


def test_the_risk_view_shows_bands_and_the_success_line(household):
    driver = household
    driver.get(APP + "/planning?tab=scenarios&view=risk")
    success = wait(driver, lambda d: d.find_element(By.ID, "risk-success"), timeout=30)
    assert success.text.endswith("in 10 runs end at or above $40,000.00 in today's money")
    assert driver.find_elements(By.CSS_SELECTOR, "svg.fan-chart path.fan-outer")
    assert "1000 seeded runs, identical on every visit" in driver.find_element(By.CSS_SELECTOR, ".risk-runs").text
    first = success.text
    driver.get(APP + "/planning?tab=scenarios&view=risk")
    again = wait(driver, lambda d: d.find_element(By.ID, "risk-success"), timeout=30)
    assert again.text == first
