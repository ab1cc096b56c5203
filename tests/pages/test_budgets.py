"""Budgets as a person would: a budget set in place on a category of the Budgets tab, the row
updated at once and still there after a reload, and Escape leaving a budget as it was; the filters
with their counts, the comparison lens kept on the device, two quick edits saved as one, group and
tag budgets edited in place, the budget overview, a budget detail saving itself, and the "Monthly
budgets" editor with its flex buckets and bulk edit."""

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


@pytest.fixture(scope="module")
def household(driver_url):
    """A dollar household open in its window, with this month's spending: 60 of groceries, dining
    70 over its budget of 50, fuel 90 on the trip tag near its 100 (the trip's budget is 100 too),
    12 of books without a budget, and 80 of utilities in the home group budgeted at 200."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps(
            {"setupComplete": True, "themeChosen": True,
             "categoryGroups": {"food": ["groceries", "dining"], "home": ["utilities"]},
             "budgets": {"dining": 50, "fuel": 100},
             "groupLevelBudgets": {"home": 200}, "tagBudgets": {"trip": 100}}))
        first = datetime.date.today().replace(day=1).isoformat()
        for category, amount, tags in (("groceries", 60, []), ("dining", 70, []),
                                       ("fuel", 90, ["trip"]), ("books", 12, []),
                                       ("utilities", 80, [])):
            run_quorrel(data_directory, "op", "transactions", json.dumps(
                {"op": "create", "type": "payment", "method": "card", "category": category,
                 "amount": amount, "currency": "USD", "date": first, "tags": tags}))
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
    assert driver.switch_to.active_element == budget_button(driver, "groceries")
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


def stored_settings(driver):
    return json.loads(run_quorrel(driver.data_directory, "household"))["settings"]


def visible_rows(driver):
    return [row.find_element(By.CSS_SELECTOR, ".budget-name").text
            for row in driver.find_elements(By.CSS_SELECTOR, ".budget-row") if row.is_displayed()]


def test_filters_count_and_show_rows_by_state(household):
    driver = household
    driver.get(APP + "/planning?tab=budgets")
    over = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, '.budgets-filter[data-filter="over"]'))
    assert over.text == "Over 1"
    near = driver.find_element(By.CSS_SELECTOR, '.budgets-filter[data-filter="near"]')
    assert near.text == "Near 2"  # fuel at 90 % and the trip tag at 90 %
    over.click()
    wait(driver, lambda d: visible_rows(d) == ["Dining"])
    near.click()
    wait(driver, lambda d: sorted(visible_rows(d)) == ["#trip", "Fuel"])
    driver.find_element(By.CSS_SELECTOR, '.budgets-filter[data-filter="all"]').click()
    wait(driver, lambda d: "Books" in visible_rows(d) and "Home" in visible_rows(d))


def test_the_budget_overview_reads_out_its_veins_and_counts(household):
    driver = household
    driver.get(APP + "/planning?tab=budgets")
    chart = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, "svg.budget-overview-chart"))
    label = chart.get_attribute("aria-label")
    assert label.startswith("Budget overview: money in $0.00; ")
    assert "Dining $70.00 spent of $50.00 (over budget)" in label
    counts = driver.find_element(By.CSS_SELECTOR, ".budget-overview-counts").text
    assert counts.endswith("with spending · 1 over budget")


def test_the_comparison_lens_is_remembered_on_the_device(household):
    driver = household
    driver.get(APP + "/planning?tab=budgets")
    wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, '.budgets-lens[data-lens="last"]')).click()
    head = driver.find_element(By.CSS_SELECTOR, ".budget-lens-head")
    wait(driver, lambda d: head.text == "vs Last mo")
    driver.refresh()
    wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".budget-lens-head").text == "vs Last mo")
    dining = driver.find_element(By.CSS_SELECTOR, '.budget-row[data-category="dining"] .budget-lens')
    assert dining.text == "+$70.00"
    driver.find_element(By.CSS_SELECTOR, '.budgets-lens[data-lens="month"]').click()


def test_two_quick_edits_make_one_save_carrying_both(household):
    driver = household
    driver.get(APP + "/planning?tab=budgets")
    budget_button(driver, "books")
    driver.execute_script("""
        window.settingsSaves = 0;
        const original = window.fetch;
        window.fetch = (url, options) => {
            if (String(url).endsWith('/api/settings')) window.settingsSaves += 1;
            return original(url, options);
        };""")
    budget_button(driver, "books").click()
    field = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".budget-input"))
    field.send_keys("40")
    # Leaving books for the home group's budget saves books together with the next edit.
    driver.find_element(By.CSS_SELECTOR, '.budget-row.budget-group .budget-edit[data-key="home"]').click()
    field = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".budget-input"))
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("250.456", Keys.ENTER)
    wait(driver, lambda d: budget_button(d, "books").text == "$40.00")
    wait(driver, lambda d: d.find_element(
        By.CSS_SELECTOR, '.budget-edit[data-key="home"]').text == "$250.46")
    assert driver.execute_script("return window.settingsSaves") == 1
    settings = stored_settings(driver)
    assert settings["budgets"]["books"] == 40
    assert settings["budgets"]["dining"] == 50
    assert settings["groupLevelBudgets"] == {"home": 250.46}


def test_tag_and_category_budgets_are_cleared_by_an_empty_value(household):
    driver = household
    driver.get(APP + "/planning?tab=budgets")
    tag = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, '.budget-edit[data-map="tagBudgets"]'))
    assert tag.text == "$100.00"
    tag.click()
    field = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".budget-input"))
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("120", Keys.ENTER)
    wait(driver, lambda d: d.find_element(
        By.CSS_SELECTOR, '.budget-edit[data-map="tagBudgets"]').text == "$120.00")
    budget_button(driver, "fuel").click()
    field = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".budget-input"))
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(Keys.BACKSPACE, Keys.ENTER)
    wait(driver, lambda d: "fuel" not in stored_settings(d)["budgets"])
    assert stored_settings(driver)["tagBudgets"] == {"trip": 120}
    assert budget_button(driver, "fuel").text == "Set budget"


def test_a_budget_detail_opens_from_its_row_and_saves_itself(household):
    driver = household
    driver.get(APP + "/planning?tab=budgets")
    link = wait(driver, lambda d: d.find_element(
        By.CSS_SELECTOR, '.budget-row[data-category="dining"] .budget-detail-link'))
    link.click()
    sheet = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, "#budget-detail-sheet[open]"))
    assert sheet.find_element(By.ID, "budget-detail-title").text == "Dining"
    assert "Payments this month (1)" in sheet.text
    bars = sheet.find_element(By.CSS_SELECTOR, "svg.detail-bars")
    assert bars.get_attribute("aria-label").startswith("Spending of Dining by month; Budget $50.00")
    assert "On pace for about" in sheet.text and "vs $50.00 budget." in sheet.text
    field = driver.switch_to.active_element
    assert field.get_attribute("name") == "budget"
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("75")
    sheet.find_element(By.CSS_SELECTOR, 'input[name="rollover"]').click()
    wait(driver, lambda d: stored_settings(d)["budgets"]["dining"] == 75)
    assert stored_settings(driver)["budgetRollover"] == {"dining": True}
    wait(driver, lambda d: sheet.find_element(By.CSS_SELECTOR, ".budget-detail-status").text == "Saved")

    # A budget of 0 removes the budget and its roll-over.
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("0")
    wait(driver, lambda d: "dining" not in stored_settings(d)["budgets"])
    assert "dining" not in stored_settings(driver).get("budgetRollover", {})
    field.send_keys(Keys.ESCAPE)
    wait(driver, lambda d: not d.find_elements(By.CSS_SELECTOR, "#budget-detail-sheet[open]"))
    wait(driver, lambda d: budget_button(d, "dining").text == "Set budget")
    active = driver.switch_to.active_element
    assert active.text == "Dining"


def open_editor(driver):
    driver.get(APP + "/planning?tab=budgets")
    wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".budgets-editor-link")).click()
    sheet = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, "#budget-detail-sheet[open]"))
    assert sheet.find_element(By.ID, "budget-editor-title").text == "Monthly budgets"
    return sheet


def editor_row(sheet, name):
    row = sheet.find_element(By.CSS_SELECTOR, f'.be-row[data-name="{name}"]')
    # Scrolled clear of the sheet's sticky footer, as a person would.
    sheet.parent.execute_script("arguments[0].scrollIntoView({block: 'center'})", row)
    return row


def test_the_budget_editor_saves_every_budget_at_once_capped_by_its_buckets(household):
    driver = household
    sheet = open_editor(driver)
    Select(sheet.find_element(By.CSS_SELECTOR, '.be-add-select[data-rows="categories"]')).select_by_value("dining")
    limit = editor_row(sheet, "dining").find_element(By.CSS_SELECTOR, ".be-limit")
    assert driver.switch_to.active_element == limit
    limit.send_keys("80")
    editor_row(sheet, "dining").find_element(By.CSS_SELECTOR, ".be-roll").click()
    sheet.find_element(By.CSS_SELECTOR, ".be-add-bucket").click()
    bucket = sheet.find_elements(By.CSS_SELECTOR, ".be-bucket")[-1]
    driver.switch_to.active_element.send_keys("Fun")
    bucket.find_element(By.CSS_SELECTOR, ".be-bucket-limit").send_keys("60")
    for member in ("dining", "books"):
        bucket.find_element(By.CSS_SELECTOR, f'.be-members input[value="{member}"]').click()
    sheet.find_element(By.CSS_SELECTOR, '[data-editor-tab="tags"]').click()
    tag = editor_row(sheet, "trip").find_element(By.CSS_SELECTOR, ".be-limit")
    tag.send_keys(Keys.CONTROL, "a")
    tag.send_keys("75")
    sheet.find_element(By.CSS_SELECTOR, ".be-save").click()
    wait(driver, lambda d: not d.find_elements(By.CSS_SELECTOR, "#budget-detail-sheet[open]"))
    settings = stored_settings(driver)
    assert settings["budgets"]["dining"] == 60
    assert settings["budgets"]["books"] == 40
    assert settings["budgetRollover"] == {"dining": True}
    assert settings["categoryBuckets"] == {"Fun": ["books", "dining"]}
    assert settings["categoryBucketBudgets"] == {"Fun": 60}
    assert settings["tagBudgets"] == {"trip": 75}
    wait(driver, lambda d: "flex bucket" in d.find_element(By.CSS_SELECTOR, ".budgets-table").text.lower())


def test_bulk_edit_sets_amounts_and_explains_typical(household):
    driver = household
    sheet = open_editor(driver)
    sheet.find_element(By.CSS_SELECTOR, ".be-bulk-toggle").click()
    for name in ("groceries", "utilities"):
        editor_row(sheet, name).find_element(By.CSS_SELECTOR, ".be-select").click()
    assert sheet.find_element(By.CSS_SELECTOR, ".be-selected").text == "2 selected"
    sheet.find_element(By.CSS_SELECTOR, ".be-bulk-typical").click()
    explanation = sheet.find_element(By.CSS_SELECTOR, ".be-typical")
    assert ("None of the selected categories have enough spending history to estimate a typical "
            "amount.") in explanation.text
    assert "Utilities: no history — unchanged" in explanation.text
    amount = sheet.find_element(By.CSS_SELECTOR, ".be-bulk-amount")
    amount.send_keys("15.555")
    sheet.find_element(By.CSS_SELECTOR, ".be-bulk-apply").click()
    assert editor_row(sheet, "utilities").find_element(By.CSS_SELECTOR, ".be-limit").get_attribute("value") == "15.56"
    sheet.find_element(By.CSS_SELECTOR, ".be-save").click()
    wait(driver, lambda d: stored_settings(d)["budgets"].get("utilities") == 15.56)
    assert stored_settings(driver)["budgets"]["groceries"] == 15.56


def post_from_page(driver, path, body, content_type):
    driver.execute_async_script("""
        const [path, body, type, done] = arguments;
        fetch(path, {method: 'POST', headers: {'Content-Type': type}, body}).then(() => done());
        """, path, body, content_type)


def test_budgets_are_typed_in_the_display_currency_and_kept_in_the_home_one(household):
    driver = household
    driver.get(APP + "/planning?tab=budgets")
    post_from_page(driver, "/api/settings",
                   json.dumps({"foreignCurrency": "EUR", "defaultRate": 1.25}), "application/json")
    post_from_page(driver, "/", "displayCurrency=foreign", "application/x-www-form-urlencoded")
    try:
        driver.get(APP + "/planning?tab=budgets")
        books = budget_button(driver, "books")
        assert books.text == "€32.00"  # 40 dollars at 1.25 dollars to the euro
        books.click()
        field = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".budget-input"))
        assert field.get_attribute("value") == "32"
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("40", Keys.ENTER)
        wait(driver, lambda d: stored_settings(d)["budgets"]["books"] == 50)
        wait(driver, lambda d: budget_button(d, "books").text == "€40.00")
        # The analysis page shows its figures the same way.
        driver.get(APP + "/analysis")
        lead = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, ".analysis-lead .analysis-figures"))
        assert "€" in lead.text and "$" not in lead.text
    finally:
        post_from_page(driver, "/", "displayCurrency=home", "application/x-www-form-urlencoded")
        post_from_page(driver, "/api/settings", json.dumps({"foreignCurrency": None}),
                       "application/json")
