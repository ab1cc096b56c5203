"""Categories, rules and payees in Settings as a person uses them: a rule added and saved with
Enter categorises the next entry and, applied to existing ones, the entries already there; a
pattern the app cannot run is refused under its field until it is fixed; groups and categories are
added with Enter; two spellings of a payee are merged."""

import json
import tempfile

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"
STALE = (StaleElementReferenceException,)


@pytest.fixture(scope="module")
def household(driver_url):
    """A household with a bank account and a few entries, two of them spellings of one payee,
    open in its window; also the way to add entries from the command line."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings",
                    json.dumps({"setupComplete": True, "themeChosen": True}))
        created = run_quorrel(data_directory, "op", "accounts", json.dumps(
            {"op": "create", "kind": "bank", "name": "Checking", "openingBalance": 500,
             "currency": "USD"}))
        account = json.loads(created)["account"]["id"]

        def add_entry(payee, category, amount, date="2026-12-05"):
            run_quorrel(data_directory, "op", "transactions", json.dumps(
                {"op": "create", "type": "payment", "method": "card", "date": date,
                 "amount": amount, "category": category, "payee": payee,
                 "accountId": account}))

        add_entry("Blue Bottle Coffee", "other", 4.5, "2026-12-01")
        add_entry("Amazon", "shopping", 20, "2026-12-02")
        add_entry("AMAZON", "shopping", 35, "2026-12-03")
        with open_window(driver_url, data_directory) as driver:
            driver.add_entry = add_entry
            driver.data_directory = data_directory
            yield driver


def open_group(driver, group):
    """Loads the group anew, also when it is the page already open."""
    driver.execute_script("window.leaving = true")
    driver.get(f"{APP}/settings?group={group}")
    WebDriverWait(driver, 15).until(lambda d: d.execute_script(
        "return !window.leaving && document.readyState === 'complete'"))
    WebDriverWait(driver, 15).until(lambda d: d.find_elements(By.ID, "settings-group"))


def toast_reads(driver, text):
    WebDriverWait(driver, 10, ignored_exceptions=STALE).until(
        lambda d: text in [t.text for t in d.find_elements(By.CSS_SELECTOR, "#toasts .toast")])


def wait_for(driver, condition):
    return WebDriverWait(driver, 10, ignored_exceptions=STALE).until(condition)


def save_button(driver):
    return driver.find_element(By.ID, "rules-save")


def test_a_rule_saved_with_enter_categorises_new_and_existing_entries(household):
    open_group(household, "automation")
    assert "No rules yet" in household.find_element(By.ID, "rules").text
    assert not save_button(household).is_enabled()

    household.find_element(By.XPATH, "//button[normalize-space()='+ Add rule']").click()
    value = wait_for(household, lambda d: d.find_element(By.NAME, "r0.value"))
    assert save_button(household).is_enabled()
    Select(household.find_element(By.NAME, "r0.category")).select_by_value("dining")
    # The chosen category's first group shows beside it.
    assert household.find_element(By.ID, "r0-group").text == "Food"
    value.send_keys("blue bottle")
    value.send_keys(Keys.ENTER)
    toast_reads(household, "Rules saved.")
    wait_for(household, lambda d: not save_button(d).is_enabled())
    backfill = household.find_element(By.CSS_SELECTOR, ".rules-backfill")
    assert "1 existing transaction would change." in backfill.text

    # A new entry made elsewhere (the command line) is categorised by the saved rule.
    household.add_entry("BLUE BOTTLE #12", "other", 6, "2026-12-10")
    household.get(APP + "/")
    rows = wait_for(household, lambda d: d.find_elements(By.CSS_SELECTOR, ".recent-row"))
    # The row clips long text, which WebDriver's visible text does not read; its content does.
    def shown(selector):
        return rows[0].find_element(By.CSS_SELECTOR, selector).get_attribute("textContent")

    assert shown(".recent-title") == "BLUE BOTTLE #12"
    assert shown(".recent-category").lower() == "dining"

    # The entry from before the rule changes once the rule is applied.
    open_group(household, "automation")
    household.find_element(By.XPATH, "//button[normalize-space()='Apply to existing transactions']").click()
    dialog = household.find_element(By.ID, "backfill-dialog")
    wait_for(household, lambda d: dialog.get_attribute("open") is not None)
    assert "This re-applies your saved rules to 1 existing transaction." in dialog.text
    assert "ATM and withdrawal rows are skipped." in dialog.text
    apply = dialog.find_element(By.CSS_SELECTOR, "button[type=submit]")
    assert apply.text == "Apply"
    apply.click()
    toast_reads(household, "Updated 1 transaction.")
    wait_for(household, lambda d: "0 existing transactions would change." in
             d.find_element(By.CSS_SELECTOR, ".rules-backfill").text)


def test_a_pattern_the_app_cannot_run_is_refused_until_it_is_fixed(household):
    open_group(household, "automation")
    household.find_element(By.XPATH, "//button[normalize-space()='+ Add rule']").click()
    value = wait_for(household, lambda d: d.find_element(By.NAME, "r1.value"))
    Select(household.find_element(By.NAME, "r1.op")).select_by_value("regex")
    value.send_keys("(?<!decaf )coffee")
    save_button(household).click()
    error = wait_for(household, lambda d: d.find_element(By.ID, "r1-value-error"))
    assert error.text.startswith("Look-ahead and look-behind")
    # What was typed is still there, and the first rule is unchanged.
    assert household.find_element(By.NAME, "r1.value").get_attribute("value") == "(?<!decaf )coffee"
    assert household.find_element(By.NAME, "r0.value").get_attribute("value") == "blue bottle"
    # Typing into a field that takes focus replaces its text.
    field = household.find_element(By.NAME, "r1.value")
    field.send_keys("coffee")
    assert field.get_attribute("value") == "coffee"
    # The message goes as soon as the field is edited.
    assert not household.find_elements(By.ID, "r1-value-error")
    field.send_keys(Keys.ENTER)
    toast_reads(household, "Rules saved.")
    wait_for(household, lambda d: d.find_element(By.NAME, "r1.value").get_attribute("value") == "coffee")


def test_save_is_offered_only_while_the_rules_differ_from_the_saved_ones(household):
    open_group(household, "automation")
    wait_for(household, lambda d: not save_button(d).is_enabled())
    value = household.find_element(By.NAME, "r0.value")
    # Typing into a field that takes focus replaces its text; once focused, keys add to it.
    value.send_keys("blue bottles")
    assert save_button(household).is_enabled()
    assert household.find_element(By.CSS_SELECTOR, ".backfill-unsaved").is_displayed()
    # Typed back to what is saved, there is nothing to save.
    value.send_keys(Keys.BACKSPACE)
    assert value.get_attribute("value") == "blue bottle"
    wait_for(household, lambda d: not save_button(d).is_enabled())
    assert not household.find_element(By.CSS_SELECTOR, ".backfill-unsaved").is_displayed()


def test_groups_and_categories_are_added_with_enter_and_reserved_names_refused(household):
    open_group(household, "categories")
    group = household.find_element(By.ID, "spending-new-group")
    group.send_keys(" Pets ", Keys.ENTER)
    wait_for(household, lambda d: "Tap categories below to add or remove them from Pets." in
             d.find_element(By.ID, "spending-categories").text)
    category = household.find_element(By.ID, "spending-new-category")
    category.send_keys("Dog Food", Keys.ENTER)
    wait_for(household, lambda d: d.find_elements(
        By.CSS_SELECTOR, '#spending-categories .category-item.in-group button[value="spending:toggle:dog food"]'))
    chip = household.find_element(By.CSS_SELECTOR, '#spending-categories button[value="spending:select:pets"]')
    assert chip.get_attribute("aria-pressed") == "true"
    assert "1" in chip.text

    category = household.find_element(By.ID, "spending-new-category")
    category.send_keys("ATM", Keys.ENTER)
    error = wait_for(household, lambda d: d.find_element(By.ID, "spending-category-error"))
    assert error.text == ("\"atm\" is reserved for the app's cash-withdrawal handling — pick a "
                          "different name.")
    category = household.find_element(By.ID, "spending-new-category")
    assert category.get_attribute("value") == "ATM"
    category.send_keys("Vet")
    assert category.get_attribute("value") != "ATM"
    assert not household.find_elements(By.ID, "spending-category-error")


def test_taking_a_group_away_asks_and_moves_its_budget(household):
    run_quorrel(household.data_directory, "op", "settings", json.dumps(
        {"categoryGroups": {"food": ["dining"], "going out": ["dining"], "treats": ["dining"]},
         "groupBudgets": {"treats": {"dining": 45}}}))
    open_group(household, "categories")
    household.find_element(
        By.CSS_SELECTOR, '#spending-categories button[value="spending:select:treats"]').click()
    toggle = '#spending-categories button[value="spending:toggle:dining"]'
    wait_for(household, lambda d: d.find_element(By.CSS_SELECTOR, toggle)
             .get_attribute("aria-pressed") == "true")
    household.find_element(By.CSS_SELECTOR, toggle).click()
    dialog = wait_for(household, lambda d: d.find_element(By.CSS_SELECTOR, ".budget-move-dialog"))
    assert "Keep budget in groups?" in dialog.text
    assert "Move it into the remaining groups, or discard." in dialog.text
    # Nothing changes until the person chooses.
    stored = json.loads(run_quorrel(household.data_directory, "household"))["settings"]
    assert stored["categoryGroups"]["treats"] == ["dining"]
    assert household.switch_to.active_element.text == "Move budget"
    household.switch_to.active_element.send_keys(Keys.ENTER)
    wait_for(household, lambda d: not d.find_elements(By.CSS_SELECTOR, ".budget-move-dialog"))
    wait_for(household, lambda d: json.loads(run_quorrel(d.data_directory, "household"))
             ["settings"]["groupBudgets"] == {"food": {"dining": 22.5},
                                              "going out": {"dining": 22.5}})


def test_two_spellings_of_a_payee_are_merged_after_review(household):
    open_group(household, "automation")
    household.find_element(By.XPATH, "//button[normalize-space()='Select these']").click()
    panel = wait_for(household, lambda d: d.find_element(By.CSS_SELECTOR, ".payee-panel-title"))
    assert panel.text == "Merge 2 payees into"
    review = household.find_element(By.ID, "payee-review-button")
    assert not review.is_enabled()
    household.find_element(By.CSS_SELECTOR, '.payee-use button[value="Amazon"]').click()
    wait_for(household, lambda d: d.find_element(By.ID, "payee-review-button").is_enabled())
    household.find_element(By.ID, "payee-review-button").click()
    dialog = household.find_element(By.ID, "payee-dialog")
    wait_for(household, lambda d: dialog.get_attribute("open") is not None)
    assert dialog.find_element(By.CSS_SELECTOR, ".sheet-title").text == "Merge payees"
    assert 'This rewrites the payee on 1 transaction to "Amazon".' in dialog.text
    merge = dialog.find_element(By.CSS_SELECTOR, "button[type=submit]")
    assert merge.text == "Merge"
    merge.click()
    toast_reads(household, "Updated 1 transaction.")
    wait_for(household, lambda d: not d.find_elements(By.CSS_SELECTOR, ".payee-group.has-duplicates"))
