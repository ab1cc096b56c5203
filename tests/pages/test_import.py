"""Importing bank statements as a person would: a CSV into a new account through the mapping
step, a category offered to look-alike rows, the entries on the dashboard afterwards; the same
file again with every row a duplicate; an OFX statement whose balance reconciles the account."""

import base64
import json
import os
import tempfile

import pytest
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

from conftest import open_window, run_quorrel

APP = "quorrel://app"
IGNORED = (StaleElementReferenceException,)
FIXTURES = os.path.join(os.path.dirname(__file__), "..", "money", "import", "fixtures")

STATEMENT = """Date,Description,Amount
01/05/2024,Blue Bottle Coffee,-4.50
01/07/2024,Corner Shop,-12.00
01/08/2024,Paycheck,1500.00
01/09/2024,BLUE BOTTLE COFFEE,-5.25
"""


@pytest.fixture(scope="module")
def household(driver_url):
    """A dollar household with no bank account yet, open in its window."""
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        run_quorrel(data_directory, "op", "settings", json.dumps(
            {"setupComplete": True, "themeChosen": True}))
        statement = os.path.join(data_directory, "january.csv")
        with open(statement, "w", encoding="utf-8") as file:
            file.write(STATEMENT)
        with open_window(driver_url, data_directory) as driver:
            driver.data_directory = data_directory
            driver.statement = statement
            yield driver


def stored(driver):
    return json.loads(run_quorrel(driver.data_directory, "household"))


def wait(driver, condition, timeout=10):
    try:
        return WebDriverWait(driver, timeout, ignored_exceptions=IGNORED).until(condition)
    except Exception:
        if os.environ.get("QUORREL_SHOTS"):
            driver.save_screenshot(os.path.join(os.environ["QUORREL_SHOTS"], "import-failure.png"))
        raise


def toast(driver, text):
    wait(driver, lambda d: any(t.text == text for t in d.find_elements(By.CSS_SELECTOR, "#toasts .toast")))


def heading(driver, text):
    wait(driver, lambda d: any(h.text == text for h in d.find_elements(By.CSS_SELECTOR, ".import-panel h3")))


def choose_file(driver, path):
    """Picks the file in the upload step's chooser, as the file dialog would. WebKit's driver
    cannot fill a file chooser, so the file's bytes are handed to it as the dialog hands them."""
    with open(path, "rb") as file:
        data = base64.b64encode(file.read()).decode("ascii")
    chooser = wait(driver, lambda d: d.find_element(By.ID, "import-file"))
    driver.execute_script("""
        const [chooser, name, data] = arguments;
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const picked = new DataTransfer();
        picked.items.add(new File([bytes], name));
        chooser.files = picked.files;
        chooser.dispatchEvent(new Event("change", { bubbles: true }));
    """, chooser, os.path.basename(path), data)


def rows(driver):
    return driver.find_elements(By.CSS_SELECTOR, "#import-rows .import-row")


def settled(driver):
    """Waits until no step of the flow is on its way."""
    wait(driver, lambda d: d.execute_script(
        "return !document.querySelector('form.import-form[data-busy], .import-panel[aria-busy]')"))


def row_named(driver, description):
    settled(driver)
    return wait(driver, lambda d: d.execute_script("""
        return [...document.querySelectorAll('#import-rows .import-row')].find(
            (row) => row.querySelector('.import-description').textContent === arguments[0]) ?? null;
    """, description))


def category_of(driver, description):
    return Select(row_named(driver, description).find_element(
        By.CSS_SELECTOR, "select.import-category")).first_selected_option.text


def click(driver, selector):
    settled(driver)
    button = wait(driver, lambda d: d.find_element(By.CSS_SELECTOR, selector))
    # Toasts sit in the corner where the flow's buttons end up: a person dismisses them first.
    for dismiss in driver.find_elements(By.CSS_SELECTOR, "#toasts .toast-close"):
        try:
            dismiss.click()
        except Exception:
            pass
    wait(driver, lambda d: not d.find_elements(By.CSS_SELECTOR, "#toasts .toast"))
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", button)
    button.click()


def test_csv_into_a_new_account_through_the_mapping_step(household):
    driver = household
    driver.get(f"{APP}/import")
    choose_file(driver, driver.statement)
    heading(driver, "Map the columns")
    # The mapping was guessed from the headers, with a preview of the first rows.
    assert Select(driver.find_element(By.ID, "map-dateColumn")).first_selected_option.text == "Date"
    assert Select(driver.find_element(By.ID, "map-amountColumn")).first_selected_option.text == "Amount"
    preview = driver.find_element(By.CSS_SELECTOR, ".import-preview tbody").text
    assert "2024-01-05" in preview and "Blue Bottle Coffee" in preview

    # Continuing without an account says why, under the step.
    click(driver, "button[value=mapContinue]")
    wait(driver, lambda d: d.find_element(By.ID, "import-message").text
         == "Choose which account this statement is for.")

    Select(driver.find_element(By.ID, "import-accountId")).select_by_visible_text("+ New account…")
    name = wait(driver, lambda d: d.find_element(By.ID, "import-new-name"))
    assert driver.switch_to.active_element == name
    name.send_keys("Everyday", Keys.ENTER)
    toast(driver, "Account added.")
    wait(driver, lambda d: Select(d.find_element(By.ID, "import-accountId"))
         .first_selected_option.text == "Everyday · USD")

    click(driver, "button[value=mapContinue]")
    wait(driver, lambda d: d.find_element(By.ID, "import-chips").text == "4 to import")
    # The coffee shop repeats, so Smart Assign offers itself first; this time, one by one.
    heading(driver, "Smart Assign")
    assert "BLUE BOTTLE COFFEE 2 rows" in driver.find_element(By.CSS_SELECTOR, ".import-groups").text
    click(driver, "button[value=smartClose]")
    wait(driver, lambda d: len(rows(d)) == 4)

    # A category on one coffee is offered to the other, which stays to be accepted.
    first = row_named(driver, "Blue Bottle Coffee")
    Select(first.find_element(By.CSS_SELECTOR, "select.import-category")).select_by_visible_text("Dining")
    settled(driver)
    assert category_of(driver, "BLUE BOTTLE COFFEE") == "Dining"
    assert "Suggested" in row_named(driver, "BLUE BOTTLE COFFEE").text
    assert "Unassigned · 3" in driver.find_element(By.CSS_SELECTOR, ".import-tabs").text

    click(driver, "button[value=confirm]")
    heading(driver, "Confirm import")
    assert "Importing to Everyday" in driver.find_element(By.CSS_SELECTOR, ".import-panel").text
    click(driver, "button[value=commit]")

    # The dashboard, with the entries in Recent activity and the summary.
    wait(driver, lambda d: d.execute_script("return location.pathname") == "/")
    toast(driver, "Imported 4 transactions.")
    recent = wait(driver, lambda d: d.execute_script(
        "return document.querySelector('.dash-recent')?.textContent"))
    assert "Blue Bottle Coffee" in recent and "Paycheck" in recent
    household_now = stored(driver)
    everyday = next(a for a in household_now["accounts"] if a["name"] == "Everyday")
    assert sorted(t["amount"] for t in household_now["transactions"]
                  if t.get("accountId") == everyday["id"]) == [4.5, 5.25, 12, 1500]
    assert household_now["settings"]["importProfiles"][0]["accountId"] == everyday["id"]
    assert household_now["settings"]["learnedCategories"][0]["category"] == "dining"


def test_the_same_file_again_is_all_duplicates(household):
    driver = household
    driver.get(f"{APP}/import")
    choose_file(driver, driver.statement)
    # The saved layout is recognised with the account it went into.
    wait(driver, lambda d: "Recognized this file" in d.find_element(By.CSS_SELECTOR, ".import-panel").text)
    click(driver, "button[value^='useAccount:']")
    wait(driver, lambda d: d.find_element(By.ID, "import-chips").text == "0 to import · 4 duplicates")
    statuses = []
    # The coffees were learned as dining, so they wait under Assigned.
    for tab in ("assigned", "unassigned"):
        click(driver, f"button[value='tab:{tab}']")
        settled(driver)
        wait(driver, lambda d: d.execute_script(
            f"return document.querySelector(\"button[value='tab:{tab}']\")"
            ".getAttribute('aria-pressed') === 'true'"))
        statuses += driver.execute_script(
            "return [...document.querySelectorAll('#import-rows .import-status')]"
            ".map((status) => status.textContent)")
    assert statuses == ["Duplicate"] * 4
    assert driver.find_element(By.CSS_SELECTOR, "button[value=confirm]").get_attribute("disabled")


def test_ofx_statement_reconciles_the_account(household):
    driver = household
    driver.get(f"{APP}/import")
    choose_file(driver, os.path.join(FIXTURES, "sgml_unclosed.ofx"))
    # Straight to the review: the only bank account is chosen, the ledger balance shown.
    wait(driver, lambda d: d.find_element(By.ID, "import-chips").text == "3 to import")
    assert "Bread & Butter Bakery" in driver.execute_script(
        "return document.getElementById('import-rows').textContent")
    balance = driver.find_element(By.CSS_SELECTOR, ".import-balance").text
    assert balance.startswith("Your balance is $3,120.55 as of 2024-02-29")
    click(driver, "button[value=confirm]")
    heading(driver, "Confirm import")
    assert "Reconciles Everyday to $3,120.55 as of 2024-02-29." in driver.find_element(
        By.CSS_SELECTOR, ".import-panel").text
    click(driver, "button[value=commit]")
    wait(driver, lambda d: d.execute_script("return location.pathname") == "/")
    toast(driver, "Imported 3 transactions · balance reconciled.")
    everyday = next(a for a in stored(driver)["accounts"] if a["name"] == "Everyday")
    assert everyday["reconciledBalance"] == 3120.55
    assert everyday["reconciledOn"] == "2024-02-29"


def write_statement(driver, name, text):
    path = os.path.join(driver.data_directory, name)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    return path


def panel_text(driver):
    return driver.find_element(By.CSS_SELECTOR, ".import-panel").text


def test_smart_assign_then_transfer_and_atm_rows_finished_before_confirming(household):
    driver = household
    statement = write_statement(driver, "february.csv", """Date,Description,Amount
02/01/2024,Gym Monthly,-30.00
02/02/2024,ATM Main St,-40.00
02/03/2024,To savings,-100.00
03/01/2024,Gym Monthly,-30.00
""")
    driver.get(f"{APP}/import")
    choose_file(driver, statement)
    wait(driver, lambda d: "Recognized this file" in panel_text(d))
    click(driver, "button[value^='useAccount:']")

    # The gym repeats: one category for the group covers both of its rows.
    heading(driver, "Smart Assign")
    Select(driver.find_element(By.ID, "group-category-0")).select_by_visible_text("Health")
    click(driver, "button[value=smartApply]")
    wait(driver, lambda d: "Assigned · 2" in d.find_element(By.CSS_SELECTOR, ".import-tabs").text)

    atm = row_named(driver, "ATM Main St")
    assert "Looks like an ATM?" in atm.text
    click(driver, "#import-rows button[value='atm:1']")
    wait(driver, lambda d: "Cash landed in" in row_named(d, "ATM Main St").text)
    click(driver, "#import-rows button[value='transfer:2']")
    wait(driver, lambda d: "Transfer to" in row_named(d, "To savings").text)

    # Confirming first lists what is still missing, and only those rows.
    click(driver, "button[value=confirm]")
    heading(driver, "Finish these entries")
    assert "2 entries still need a required detail." in panel_text(driver)
    assert "Gym Monthly" not in driver.find_element(By.ID, "finish-rows").text
    assert len(driver.find_elements(By.CSS_SELECTOR, "#finish-rows .is-missing")) == 2

    # The transfer goes to an account made on the spot.
    Select(driver.find_element(By.ID, "row-other-2")).select_by_visible_text("New account…")
    wait(driver, lambda d: d.find_element(By.ID, "row-new-title"))
    Select(driver.find_element(By.ID, "row-new-kind")).select_by_visible_text("Savings")
    wait(driver, lambda d: d.find_element(By.ID, "row-new-name"))
    settled(driver)
    name = driver.find_element(By.ID, "row-new-name")
    name.send_keys("Rainy day", Keys.ENTER)
    toast(driver, "Account added.")
    wait(driver, lambda d: Select(d.find_element(By.ID, "row-other-2"))
         .first_selected_option.text == "Rainy day · USD")
    assert "1 entry still needs a required detail." in panel_text(driver)

    click(driver, "#row-nofee-1")
    wait(driver, lambda d: "Everything's filled in — you're ready to import." in panel_text(d))
    click(driver, "button[value=confirm]")
    heading(driver, "Confirm import")
    assert [item.text for item in driver.find_elements(By.CSS_SELECTOR, ".import-summary li")] == [
        "2 transactions", "1 ATM withdrawal", "1 transfer"]
    click(driver, "button[value=commit]")
    wait(driver, lambda d: d.execute_script("return location.pathname") == "/")

    household_now = stored(driver)
    rainy = next(a for a in household_now["accounts"] if a["name"] == "Rainy day")
    everyday = next(a for a in household_now["accounts"] if a["name"] == "Everyday")
    moved = {t["toAccountId"]: t for t in household_now["transfers"]
             if t["fromAccountId"] == everyday["id"]}
    assert moved[rainy["id"]]["amount"] == 100
    assert moved["sys-cash-USD"]["amount"] == 40
    assert sorted(t["category"] for t in household_now["transactions"]
                  if t.get("date", "").startswith(("2024-02-01", "2024-03-01"))) == ["health", "health"]


def test_rules_in_the_preview_and_a_new_mapping_asks_first(household):
    driver = household
    statement = write_statement(driver, "april.csv", """Date,Description,Amount
04/01/2024,Corner Shop,-8.00
04/02/2024,Bakery,-3.00
""")
    driver.get(f"{APP}/import")
    choose_file(driver, statement)
    wait(driver, lambda d: "Recognized this file" in panel_text(d))
    click(driver, "button[value^='useAccount:']")
    wait(driver, lambda d: d.find_element(By.ID, "import-chips").text == "2 to import")

    click(driver, "button[value=settings]")
    heading(driver, "Import settings")
    assert "No rules yet." in panel_text(driver)
    click(driver, "button[value=ruleAdd]")
    wait(driver, lambda d: d.find_element(By.ID, "rule-value-0"))
    settled(driver)
    driver.find_element(By.ID, "rule-value-0").send_keys("corner")
    Select(driver.find_element(By.ID, "rule-category-0")).select_by_visible_text("Groceries")
    click(driver, "button[value=rulesApply]")
    toast(driver, "Preview updated.")
    click(driver, "button[value=rulesSave]")
    toast(driver, "Rules saved.")
    assert stored(driver)["settings"]["categoryRules"][0]["value"] == "corner"
    # Escape closes the settings, and focus goes back to what opened them.
    driver.find_element(By.ID, "rule-value-0").send_keys(Keys.ESCAPE)
    wait(driver, lambda d: "Assigned · 1" in d.find_element(By.CSS_SELECTOR, ".import-tabs").text)
    wait(driver, lambda d: d.switch_to.active_element.get_attribute("id") == "import-settings-open")

    # A mapping that makes other rows of the file asks before it resets what was decided.
    click(driver, "button[value=settings]")
    click(driver, "button[value=editMapping]")
    heading(driver, "Map the columns")
    click(driver, "input[name=invertSign]")
    click(driver, "button[value=mapContinue]")
    wait(driver, lambda d: "This changes which rows are which" in panel_text(d))
    assert "1 edit to categories, transfers, and ATM marks will be reset." in panel_text(driver)
    assert driver.switch_to.active_element.get_attribute("id") == "remap-confirm"
    click(driver, "#remap-confirm")
    wait(driver, lambda d: d.find_element(By.ID, "import-chips").text == "2 to import")
    assert row_named(driver, "Bakery").find_element(By.CSS_SELECTOR, ".import-amount").text == "$3.00"

    # A category made from the row's own picker, kept in the settings and given to the row.
    Select(row_named(driver, "Bakery").find_element(By.CSS_SELECTOR, "select.import-category")) \
        .select_by_visible_text("Add income category…")  # money in, once the sign is turned
    wait(driver, lambda d: d.find_element(By.ID, "category-title").text == "New income category")
    settled(driver)
    assert driver.switch_to.active_element.get_attribute("id") == "category-name"
    driver.switch_to.active_element.send_keys("Refunds", Keys.ENTER)
    toast(driver, "Settings saved.")
    assert "refunds" in stored(driver)["settings"]["incomeCategories"]
    click(driver, "button[value='tab:assigned']")
    wait(driver, lambda d: category_of(d, "Bakery") == "Refunds")
