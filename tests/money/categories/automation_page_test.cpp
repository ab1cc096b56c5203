// The Automation group as a person uses it through the page: rules saved from the editor, their
// effect on new and existing entries (backfill counts), refused patterns, and payee merges.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/web/url_encoding.h"
#include "tests/home/settings/settings_requests.h"

#include <vector>

namespace quorrel::web::testing {
namespace {

// The page is read with a GET on this URL, and the editor's buttons are simulated as form posts to
// the same one, with the first field of the body choosing the action.
constexpr std::string_view kGroup = "/settings?group=automation";

// Percent-encodes every byte that is not a letter, a digit or one of - _ . ~, so typed text cannot
// break up the form body: "Coffee & cake" becomes "Coffee%20%26%20cake", where a bare & would have
// started a new field. The loop variable is an unsigned char because std::isalnum is undefined for
// negative values, and because a negative byte would print as more than two hex digits.
std::string encoded(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Holds the percent sign, two hex digits and the terminating null.
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      out += buffer;
    }
  }
  return out;
}

// A rule row as the editor posts it.
struct Row {
  // The raw text as typed, because rowsBody encodes it. The category, op and extra members are
  // pasted in as they are, so they must already be fit for a form body.
  std::string value;
  std::string category = "dining";
  std::string op = "contains";
  std::string extra; // more fields, already encoded, each starting with "&r{i}."
};

// Builds the fields of all rows. The result starts with "&" (unless there are no rows), so it has
// to follow a first field such as action=save. Row 0 gives "&rule=0&r0.id=rule-0&r0.field=payee"
// and so on. The id comes from the position alone, so a rule keeps its id across posts only while
// it keeps its place in the list.
std::string rowsBody(const std::vector<Row>& rows) {
  std::string body;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const std::string prefix = "&r" + std::to_string(index) + ".";
    body += "&rule=" + std::to_string(index) + prefix + "id=rule-" + std::to_string(index) +
            prefix + "field=payee" + prefix + "op=" + rows[index].op + prefix +
            "value=" + encoded(rows[index].value) + prefix + "category=" + rows[index].category +
            prefix + "scope=all" + prefix + "enabled=on";
    std::string extra = rows[index].extra;
    // Extra fields are written with "&r." and get the row's number here: for the second row
    // "&r.amountMin=20" becomes "&r1.amountMin=20". The search resumes at the replaced spot, which
    // is fine because the new text has a digit after the r and cannot match again, so the loop
    // ends.
    for (std::size_t at = extra.find("&r."); at != std::string::npos; at = extra.find("&r.", at))
      extra.replace(at, 3, prefix);
    body += extra;
  }
  return body;
}

class AutomationPageTest : public WebClientTest {
protected:
  // The tests that loop over cases call setUpHousehold again after each restartFresh, which is why
  // the setup is a method of its own and not written out here.
  AutomationPageTest() { setUpHousehold(); }

  // Past the wizard, with one bank account.
  void setUpHousehold() {
    mutate("/api/settings", R"({"setupComplete":true,"themeChosen":true})");
    const Response created = post(
        "/api/accounts",
        R"({"op":"create","kind":"bank","name":"Checking","openingBalance":500,"currency":"USD"})");
    const std::string marker = R"("id":")";
    // The new account's id is the text between the first "id":" in the response and the next
    // quote. Nothing parses the JSON here, so the created account's id must be the first one in
    // the body.
    const std::size_t at = created.body.find(marker) + marker.size();
    account_ = created.body.substr(at, created.body.find('"', at) - at);
  }

  // Creates an entry on the bank account, so setUpHousehold must have run. The arguments are
  // pasted into the JSON without escaping: a quote or backslash in a payee would break the
  // request. std::to_string writes six decimals, so 4.5 is sent as 4.500000. The date is the same
  // for all entries.
  void entry(std::string_view type, std::string_view category, std::string_view payee,
             double amount) {
    mutate("/api/transactions", R"({"op":"create","type":")" + std::string(type) +
                                    R"(","method":"card","date":"2026-12-10","amount":)" +
                                    std::to_string(amount) + R"(,"category":")" +
                                    std::string(category) + R"(","payee":")" + std::string(payee) +
                                    R"(","accountId":")" + account_ + R"("})");
  }

  // Posts the complete list of rules as the Save button does; to keep an earlier rule, a test has
  // to send it again along with the new one.
  Response saveRules(const std::vector<Row>& rows) {
    return htmxPost(client(), kGroup, "action=save" + rowsBody(rows));
  }

  // Category and payee of every entry, in list order.
  std::vector<std::string> entries() {
    // The changes went through requests, while the lines below read the client's own household
    // data, so that is refreshed first.
    client().refreshHousehold();
    std::vector<std::string> shown;
    for (const json::Value& entry :
         client().services().household.data().transactions().GetArray()) {
      // Each entry becomes one comparable line, such as "Blue Bottle Coffee:dining#coffee#treats"
      // or "Market:shopping hidden". Tags follow in their stored order, so a change of order fails
      // a test too. An entry without a payee starts with the colon, as in ":atm".
      std::string line = std::string(json::stringMember(entry, "payee")) + ":" +
                         std::string(json::stringMember(entry, "category"));
      if (const json::Value* tags = json::arrayMember(entry, "tags"))
        for (const json::Value& tag : tags->GetArray())
          line += "#" + std::string(json::asStringView(tag));
      if (json::isTrue(entry, "hidden")) line += " hidden";
      shown.push_back(std::move(line));
    }
    return shown;
  }

  // Returns the stored rules as JSON text, or "none" when the setting is absent, which keeps
  // "never saved" distinct from an empty list.
  std::string savedRules() {
    client().refreshHousehold();
    const json::Value* rules =
        json::member(client().services().household.data().settings(), "categoryRules");
    return rules ? json::stringify(*rules) : std::string("none");
  }

  // Set again by each setUpHousehold, since an account created before restartFresh belongs to the
  // earlier household.
  std::string account_;
};

TEST_F(AutomationPageTest, WithoutRulesOrPayeesTheGroupSaysHowToStart) {
  const std::string html = get(kGroup).body;
  EXPECT_NE(html.find("No rules yet: add one to auto-categorize, rename, tag, or hide "
                      "transactions as you log them."),
            std::string::npos);
  EXPECT_NE(html.find("No payees yet: they appear here as you log transactions with a payee or "
                      "income source."),
            std::string::npos);
  EXPECT_NE(html.find(R"(id="rules-save" name="action" value="save" disabled)"), std::string::npos);
}

TEST_F(AutomationPageTest, AddingARuleKeepsWhatWasTypedAndOnlySavingStoresIt) {
  const Response added =
      htmxPost(client(), kGroup, "action=add" + rowsBody({{"Coffee & cake", "health"}}));
  EXPECT_EQ(added.status, 200);
  EXPECT_NE(added.body.find(R"(value="Coffee &amp; cake")"), std::string::npos);
  // The posted row comes back together with the new blank one.
  EXPECT_EQ(occurrences(added.body, R"(<li class="rule-row")"), 2u);
  // The new rule sets the first spending category and is not saved yet.
  EXPECT_NE(added.body.find(R"(<option value="groceries" data-group="Food" selected>)"),
            std::string::npos);
  EXPECT_NE(added.body.find("data-dirty=\"true\""), std::string::npos);
  // The closing bracket directly after the value shows that the button is enabled; on the empty
  // page the word "disabled" stands there.
  EXPECT_NE(added.body.find(R"(id="rules-save" name="action" value="save">)"), std::string::npos);
  EXPECT_EQ(savedRules(), "none");

  // The number in remove is the row's position in the posted list, so 0 drops the coffee rule and
  // leaves Tea. Neither rule is stored at this point: the rows exist only in the form and must be
  // sent with each action.
  const Response removed = htmxPost(
      client(), kGroup, "remove=0" + rowsBody({{"Coffee & cake", "health"}, {"Tea", "dining"}}));
  EXPECT_EQ(removed.body.find("Coffee &amp; cake"), std::string::npos);
  EXPECT_NE(removed.body.find(R"(value="Tea")"), std::string::npos);

  const Response saved = saveRules({{"Tea", "dining"}});
  EXPECT_NE(toastOf(saved).find(R"("tone":"success","message":"Rules saved.")"), std::string::npos);
  // The form also sent scope=all and enabled=on, yet neither is stored.
  EXPECT_EQ(
      savedRules(),
      R"([{"id":"rule-0","field":"payee","op":"contains","value":"Tea","category":"dining"}])");
  EXPECT_EQ(saved.body.find("data-dirty"), std::string::npos);
}

TEST_F(AutomationPageTest, APatternTheMatcherCannotRunIsRefusedUnderItsFieldAndNothingIsSaved) {
  // A valid rule is stored first, so that the later comparison is against a real list. The refused
  // posts repeat it unchanged, which shows that one bad row holds back the whole save.
  saveRules({{"coffee", "dining"}});
  const std::string before = savedRules();
  const Response refused =
      saveRules({{"coffee", "dining"}, {"(?<!decaf )coffee", "dining", "regex"}});
  EXPECT_EQ(refused.status, 200);
  // The id starts with r1 because the faulty pattern is in the second row, counted from 0. The
  // message and the typed pattern are expected in HTML-escaped form.
  EXPECT_NE(refused.body.find(
                R"(<p class="field-error" id="r1-value-error" role="alert">Look-ahead and )"
                R"(look-behind, such as (?=…) or (?&lt;!…), cannot be used in a rule&#39;s )"
                R"(pattern.</p>)"),
            std::string::npos)
      << refused.body;
  EXPECT_NE(refused.body.find(R"(value="(?&lt;!decaf )coffee")"), std::string::npos);
  EXPECT_NE(toastOf(refused).find(R"("tone":"error")"), std::string::npos);
  EXPECT_EQ(savedRules(), before);

  // Row 0 asks for at least 20 and at most 5, a range that no amount can meet.
  const Response range =
      saveRules({{"coffee", "dining", "contains", "&r.amountMin=20&r.amountMax=5"}});
  EXPECT_NE(range.body.find("The highest amount is below the lowest, so no entry could match."),
            std::string::npos);
  EXPECT_EQ(savedRules(), before);
}

TEST_F(AutomationPageTest, ASavedRuleCategorisesANewEntry) {
  // Matching ignores case: "blue bottle" finds "BLUE BOTTLE #12". One match sets the category,
  // replaces the payee and adds both tags, which are sent as a single comma-separated field
  // ("coffee, treats" once decoded). The Market entry does not match and keeps its category.
  saveRules({{"blue bottle", "dining", "contains",
              "&r.renamePayee=Blue+Bottle+Coffee&r.addTags=coffee%2C+treats"}});
  entry("payment", "other", "BLUE BOTTLE #12", 4.5);
  entry("payment", "groceries", "Market", 30);
  EXPECT_EQ(entries(), (std::vector<std::string>{"Blue Bottle Coffee:dining#coffee#treats",
                                                 "Market:groceries"}));
}

TEST_F(AutomationPageTest, ApplyingRulesToExistingEntriesReportsHowManyChanged) {
  struct Case {
    std::vector<Row> rules;
    std::string wouldChange; // empty: nothing would change, so nothing is offered
    // Empty when no backfill is to be offered; the loop then stops after checking the count text,
    // and the after list is not used.
    std::string toast;
    std::vector<std::string> after;
  };
  // Only entries that would end up different are counted. "coffee" is in three payees, but Corner
  // Coffee is already dining and the Coffee ATM withdrawal stays as it is, so the first case
  // changes one. With a tag to add, both coffee payments change, which makes two. In the third
  // case the amounts are 4.50, 3, 20 and 30: the last two lie within 12 to 40, but the 20 is the
  // withdrawal, so only Market changes.
  const Case cases[] = {
      {{{"coffee", "dining"}},
       "1 existing transaction would change.",
       "Updated 1 transaction.",
       {"Blue Bottle Coffee:dining", "Corner Coffee:dining", "Coffee ATM:atm", "Market:groceries"}},
      {{{"coffee", "dining", "contains", "&r.addTags=caffeine"}},
       "2 existing transactions would change.",
       "Updated 2 transactions.",
       {"Blue Bottle Coffee:dining#caffeine", "Corner Coffee:dining#caffeine", "Coffee ATM:atm",
        "Market:groceries"}},
      // An empty value matches every entry within the amount range: 12 to 40 here.
      {{{"", "shopping", "contains", "&r.amountMin=12&r.amountMax=40&r.hideFromSpending=on"}},
       "1 existing transaction would change.",
       "Updated 1 transaction.",
       {"Blue Bottle Coffee:other", "Corner Coffee:dining", "Coffee ATM:atm",
        "Market:shopping hidden"}},
      {{{"market", "groceries"}}, "0 existing transactions would change.", "", {}},
      // A rule that sets a reserved category sets none; its payee still counts.
      {{{"market", "atm", "contains", "&r.renamePayee=Farmers+Market"}},
       "1 existing transaction would change.",
       "Updated 1 transaction.",
       {"Blue Bottle Coffee:other", "Corner Coffee:dining", "Coffee ATM:atm",
        "Farmers Market:groceries"}},
  };
  for (const Case& test : cases) {
    // Every case starts from an empty household, so rules and changes from the case before cannot
    // affect its counts.
    restartFresh();
    setUpHousehold();
    // The entries must exist before the rules are saved. Rules also act on new entries, so the
    // other order would leave the backfill nothing to change.
    entry("payment", "other", "Blue Bottle Coffee", 4.5);
    entry("payment", "dining", "Corner Coffee", 3);
    mutate(
        "/api/transactions",
        R"({"op":"create","type":"withdrawal","method":"cash","date":"2026-12-10","amount":20,"payee":"Coffee ATM"})");
    entry("payment", "groceries", "Market", 30);
    const std::vector<std::string> before = entries();

    const Response saved = saveRules(test.rules);
    EXPECT_NE(saved.body.find(test.wouldChange), std::string::npos) << test.wouldChange;
    const bool offered = saved.body.find("data-opens=\"backfill-dialog\"") != std::string::npos;
    // Checked in both directions: the dialog's button has to be there when something would change
    // and absent when nothing would.
    EXPECT_EQ(offered, !test.toast.empty()) << test.wouldChange;
    if (test.toast.empty()) continue;
    // Reuses the count from the expected text by cutting it before " would": "2 existing
    // transactions would change." gives "2 existing transactions".
    EXPECT_NE(saved.body.find("This re-applies your saved rules to " +
                              test.wouldChange.substr(0, test.wouldChange.find(" would")) + "."),
              std::string::npos);

    // Sends no rows, since the backfill works from the rules saved above and not from the form.
    const Response applied = htmxPost(client(), kGroup, "action=backfill");
    EXPECT_NE(toastOf(applied).find(R"("message":")" + test.toast + "\""), std::string::npos)
        << toastOf(applied);
    EXPECT_EQ(entries(), test.after) << test.toast;
    EXPECT_NE(applied.body.find("0 existing transactions would change."), std::string::npos);
    // Re-running is safe: nothing more changes.
    const Response again = htmxPost(client(), kGroup, "action=backfill");
    EXPECT_NE(toastOf(again).find("No existing transactions matched your rules."),
              std::string::npos);
    EXPECT_EQ(entries(), test.after);
  }
}

// The household has one "Amazon", two "AMAZON", one "Amazon Fresh" and a withdrawal without a
// payee. Merging both spellings into "Amazon" updates two entries, because the first already reads
// that way. "Amazon Fresh" stays, so a chosen payee matches as a whole name and not as a part.
TEST_F(AutomationPageTest, PayeeMergesRewriteOnlyTheChosenSpellingsThatDiffer) {
  struct Case {
    std::string body;
    std::string heading;
    std::string toast;
    std::vector<std::string> after;
  };
  // In form encoding + stands for a space, so the second target arrives as "  Fresh " and is
  // expected to be trimmed. The heading depends on how many spellings were chosen: two are merged,
  // one is renamed.
  const Case cases[] = {
      {"from=Amazon&from=AMAZON&to=Amazon",
       "Merge 2 payees into",
       "Updated 2 transactions.",
       {"Amazon:shopping", "Amazon:shopping", "Amazon:groceries", "Amazon Fresh:groceries",
        ":atm"}},
      {"from=Amazon+Fresh&to=++Fresh+",
       "Rename this payee to",
       "Updated 1 transaction.",
       {"Amazon:shopping", "AMAZON:shopping", "AMAZON:groceries", "Fresh:groceries", ":atm"}},
      {"from=Amazon&to=Amazon",
       "Rename this payee to",
       "No transactions matched those payees.",
       {"Amazon:shopping", "AMAZON:shopping", "AMAZON:groceries", "Amazon Fresh:groceries",
        ":atm"}},
  };
  for (const Case& test : cases) {
    restartFresh();
    setUpHousehold();
    entry("payment", "shopping", "Amazon", 10);
    entry("payment", "shopping", "AMAZON", 20);
    entry("payment", "groceries", "AMAZON", 5);
    entry("payment", "groceries", "Amazon Fresh", 7);
    mutate(
        "/api/transactions",
        R"({"op":"create","type":"withdrawal","method":"cash","date":"2026-12-10","amount":20})");

    // Selecting only draws the panel; the entries are rewritten by the merge below, which sends
    // the same fields again.
    const Response panel = htmxPost(client(), kGroup, "action=select&" + test.body);
    EXPECT_NE(panel.body.find(test.heading), std::string::npos) << test.body;
    // The expected toast tells the cases apart: one that starts with "No " must also show the
    // notice that nothing would change and a disabled button, and the others must show neither.
    const bool nothing = test.toast.starts_with("No ");
    EXPECT_EQ(panel.body.find("Nothing to change: those rows already read") != std::string::npos,
              nothing)
        << test.body;
    EXPECT_EQ(panel.body.find(R"(data-opens="payee-dialog" disabled)") != std::string::npos,
              nothing);

    const Response merged = htmxPost(client(), kGroup, "action=merge&" + test.body);
    EXPECT_NE(toastOf(merged).find(test.toast), std::string::npos) << toastOf(merged);
    EXPECT_EQ(entries(), test.after) << test.body;
  }
}

TEST_F(AutomationPageTest, AMergeWithoutANameOrSpellingsIsRefusedUnderItsField) {
  entry("payment", "shopping", "Amazon", 10);
  // The target decodes to a single space, which counts as no name at all. The chosen spelling must
  // still be ticked in the answer, so the person need not select it again.
  const Response blank = htmxPost(client(), kGroup, "action=merge&from=Amazon&to=+");
  EXPECT_NE(blank.body.find(R"(<p class="field-error" id="payee-target-error" role="alert">)"
                            R"(Enter a name to use for these payees.</p>)"),
            std::string::npos);
  EXPECT_NE(blank.body.find(R"(value="Amazon" checked)"), std::string::npos);
  const Response none = htmxPost(client(), kGroup, "action=merge&to=Amazon.com");
  EXPECT_NE(none.body.find("Choose at least one payee to rename."), std::string::npos);
}

TEST_F(AutomationPageTest, SpellingsOfOnePayeeAreOfferedTogether) {
  entry("payment", "shopping", "Amazon", 10);
  entry("payment", "shopping", "AMAZON", 20);
  entry("payment", "shopping", "AMAZON", 20.5);
  entry("payment", "dining", "Cafe", 3);
  const std::string html = get(kGroup).body;
  // Amazon and AMAZON differ only in case and form one set; Cafe has no second spelling and adds
  // none.
  EXPECT_EQ(occurrences(html, "Possible duplicate spellings"), 1u);
  // Spellings by count: "AMAZON" twice for $40.50, then "Amazon".
  const std::size_t upper = html.find(
      R"(<span class="payee-name">AMAZON</span><span class="payee-count">2×</span><span class="payee-total">$40.50</span>)");
  const std::size_t lower =
      html.find(R"(<span class="payee-name">Amazon</span><span class="payee-count">1×</span>)");
  EXPECT_NE(upper, std::string::npos);
  EXPECT_LT(upper, lower);
}

} // namespace
} // namespace quorrel::web::testing
