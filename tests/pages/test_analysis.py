"""The analysis page as a person uses it: its tabs kept in the address, a category opened from
where the money went, the trend window and the net-worth views switched, and the month's review
and money-in figures read off the page."""

import datetime
import json
import tempfile

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"
IGNORED = (StaleElementReferenceException,)


def first_of_month(months_back=0):
    day = datetime.date.today().replace(day=1)
    for _ in range(months_back):
        day = (day - datetime.timedelta(days=1)).replace(day=1)
    return day.isoformat()


@pytest.fixture(scope="module")
def household(driver_url):
    """A dollar household with a checking account and a card: 3,000 of salary and 60 of
    groceries at Green Grocer this month, 100 of groceries last month, in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps(
            {"setupComplete": True, "themeChosen": True, "homeCurrency": "USD"}))
        checking = json.loads(run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "name": "Checking", "kind": "bank", "openingBalance": 1000,
             "currency": "USD"})))["account"]["id"]
        run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "name": "Card", "kind": "card", "openingBalance": 200,
             "currency": "USD"}))
        for draft in (
            {"type": "income", "category": "salary", "amount": 3000, "date": first_of_month()},
            {"type": "payment", "category": "groceries", "amount": 60, "payee": "Green Grocer",
             "date": first_of_month()},
            {"type": "payment", "category": "groceries", "amount": 100,
             "date": first_of_month(1)},
        ):
            run_quorrel(data_directory, "op", "transactions", json.dumps(
                {"op": "create", "method": "card", "currency": "USD", "accountId": checking,
                 **draft}))
        with open_window(driver_url, data_directory) as driver:
            driver.data_directory = data_directory
            yield driver


def wait(driver, condition, timeout=15):
    return WebDriverWait(driver, timeout, ignored_exceptions=IGNORED).until(condition)


def text_of(driver, selector):
    return wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, selector)).text


def test_analysis_switches_to_trends_and_back_with_the_address_following(household):
    driver = household
    driver.get(APP + "/analysis")
    wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".analysis-badge"))
    assert "Groceries" in driver.find_element(By.CSS_SELECTOR, ".analysis-bars").text
    driver.find_element(By.LINK_TEXT, "Trends").click()
    wait(driver, lambda d: "tab=trends" in d.current_url)
    chart = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, "svg.month-columns"))
    assert chart.get_attribute("aria-label").startswith("Spending each month")
    current = driver.find_element(By.CSS_SELECTOR, '.planning-tab[aria-current="page"]')
    assert current.text == "Trends"
    driver.find_element(By.LINK_TEXT, "This month").click()
    wait(driver, lambda d: "tab=" not in d.current_url)
    wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".analysis-badge"))


def test_a_category_opens_its_detail_and_its_trend_window_widens(household):
    driver = household
    driver.get(APP + "/analysis")
    wait(driver, lambda d: d.find_element(By.LINK_TEXT, "Groceries")).click()
    heading = wait(driver, lambda d: d.find_element(By.ID, "category-detail"))
    assert heading.text == "Category detail: Groceries"
    assert "category=groceries" in driver.current_url
    detail = driver.find_element(By.CSS_SELECTOR, ".analysis-detail").text
    assert "Groceries transactions (1)" in detail
    assert "Green Grocer" in detail and "$60.00" in detail
    assert "The plain average over that window is $16.67." in detail
    chart = driver.find_element(By.CSS_SELECTOR, ".analysis-detail svg.month-columns")
    assert chart.get_attribute("aria-label").count(";") == 6

    driver.find_element(By.LINK_TEXT, "12 months").click()
    wait(driver, lambda d: "trend=12" in d.current_url)
    chart = wait(driver, lambda d: d.find_element(
        By.CSS_SELECTOR, ".analysis-detail svg.month-columns"))
    assert chart.get_attribute("aria-label").count(";") == 12
    assert "The plain average over that window is $8.33." in text_of(driver, ".analysis-detail")


def test_the_net_worth_trend_switches_views_in_the_address(household):
    driver = household
    driver.get(APP + "/analysis?tab=trends")
    assert "Net worth is growing" in text_of(driver, ".analysis-worth")
    driver.find_element(By.LINK_TEXT, "Liabilities").click()
    wait(driver, lambda d: "view=liabilities" in d.current_url)
    card = text_of(driver, ".analysis-worth")
    assert "What you owe across cards and loans, day by day." in card
    assert "Debt is holding steady" in card
    chart = driver.find_element(By.CSS_SELECTOR, ".analysis-worth svg.line-chart")
    assert "$200.00" in chart.get_attribute("aria-label")
    current = driver.find_element(By.CSS_SELECTOR, '.analysis-switch [aria-current="true"]')
    assert current.text == "Liabilities"


def test_the_month_and_money_in_read_as_figures(household):
    driver = household
    driver.get(APP + "/analysis")
    tiles = text_of(driver, ".analysis-tiles")
    assert "Net worth change" in tiles and "Bills paid" in tiles
    assert "Budget adherence" in text_of(driver, ".analysis-adherence")
    methods = driver.find_element(By.CSS_SELECTOR, "#cash-vs-card ~ svg.bar-chart")
    assert "Card $60.00 · 1 payment · 100%" in methods.get_attribute("aria-label")

    driver.find_element(By.LINK_TEXT, "Income & Net").click()
    wait(driver, lambda d: "tab=flow" in d.current_url)
    lead = text_of(driver, ".analysis-lead")
    assert "You kept 98% of what came in" in lead
    assert "A strong month for setting money aside." in lead
    assert "Fees this month" in text_of(driver, ".analysis-tiles")


def test_the_cash_flow_window_widens_and_the_diagram_reads_its_flows(household):
    driver = household
    driver.get(APP + "/analysis?tab=flow")
    diagram = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, "svg.flow-diagram"))
    flows = diagram.get_attribute("aria-label")
    assert "Salary to Checking $3,000.00" in flows
    assert "Checking to Groceries $60.00" in flows
    assert "Checking to Unspent $2,940.00" in flows
    driver.find_element(By.LINK_TEXT, "3 months").click()
    wait(driver, lambda d: "window=3" in d.current_url)
    diagram = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, "svg.flow-diagram"))
    assert "Checking to Groceries $160.00" in diagram.get_attribute("aria-label")
