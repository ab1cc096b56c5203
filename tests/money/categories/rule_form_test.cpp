// The rule editor's rows: read from the saved rules and from a posted form, and checked into the
// list the rules operation saves.
#include "client/core/json.h"
#include "client/core/rules/category_rule.h"
#include "client/money/categories/rule_form.h"

#include <gtest/gtest.h>

namespace quorrel::categories {
namespace {

// Follows a category rule through the editor in both directions. Saved JSON and posted form fields
// each become RuleRow values, whose amounts and tags are kept as typed text. checkRuleRows then
// turns rows into the JSON list to save, or into errors keyed by row and field. The two readers
// fill gaps differently, most visibly for check boxes, and the last tests hold the checked list
// against cleanCategoryRules and against rows that must be refused.
TEST(RuleForm, TagAndAmountBoxesReadAsTheEditorStoresThem) {
  // Tags are trimmed and lowercased before duplicates are dropped, so " Coffee" and "coffee"
  // become one tag at the first one's place, and empty pieces between commas vanish.
  EXPECT_EQ(typedTags(" Coffee, work ,coffee,, TRIP "),
            (std::vector<std::string>{"coffee", "work", "trip"}));
  EXPECT_TRUE(typedTags(" , ").empty());
  // Zero is a real bound and differs from no bound. Negative, non-numeric and infinite text gives
  // no bound instead of an error.
  const std::pair<std::string_view, std::optional<double>> bounds[] = {
      {"", std::nullopt}, {"  ", std::nullopt}, {"abc", std::nullopt}, {"-1", std::nullopt},
      {"0", 0.0},         {" 12.5 ", 12.5},     {"1e3", 1000.0},       {"Infinity", std::nullopt},
  };
  for (const auto& [text, bound] : bounds)
    EXPECT_EQ(typedBound(text), bound) << text;
}

TEST(RuleForm, SavedRulesShowWhatTheySetAndGive) {
  const json::Document saved = json::parse(R"([
    {"id":"a","field":"description","op":"regex","value":"^uber","category":"transport",
     "setCategory":"Travel","payee":"Uber old","amountMin":0,"amountMax":50,"accountId":"acc",
     "addTags":["trip","work"],"hideFromSpending":true,"enabled":false,"scope":"manual"},
    {"id":"b","field":"payee","op":"contains","value":"","category":"dining","payee":"Cafe"},
    {"field":"payee","category":"dropped without an id"}
  ])");
  const std::vector<RuleRow> rows = ruleRowsOf(saved);
  // Three rules go in and two rows come out, because the rule without an id is skipped. The
  // assertion stops the test before rows[1] is read from a shorter list.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].field, "description");
  EXPECT_EQ(rows[0].op, "regex");
  // The first rule carries both "category" and "setCategory"; the latter wins and is lowercased,
  // so "Travel" gives "travel" and "transport" is ignored.
  EXPECT_EQ(rows[0].category, "travel");
  EXPECT_EQ(rows[0].renamePayee, "Uber old");
  // A stored 0 has to show as "0", since an empty box would read back as no bound at all.
  EXPECT_EQ(rows[0].amountMin, "0");
  EXPECT_EQ(rows[0].amountMax, "50");
  EXPECT_EQ(rows[0].accountId, "acc");
  EXPECT_EQ(rows[0].addTags, "trip, work");
  EXPECT_TRUE(rows[0].hideFromSpending);
  EXPECT_FALSE(rows[0].enabled);
  EXPECT_EQ(rows[0].scope, "manual");
  EXPECT_EQ(rows[1].renamePayee, "Cafe");
  EXPECT_EQ(rows[1].scope, "all");
  // A saved rule without an "enabled" member counts as enabled, the opposite of a posted row
  // without that field.
  EXPECT_TRUE(rows[1].enabled);
}

TEST(RuleForm, APostedFormReadsItsRowsInOrderWithCheckBoxesOnlyWhenSent) {
  const FormFields form = {
      {"rule", "4"},
      {"r4.id", "x"},
      {"r4.field", "description"},
      {"r4.op", "regex"},
      {"r4.value", "coffee"},
      {"r4.category", "dining"},
      {"r4.enabled", "on"},
      {"r4.scope", "import"},
      {"rule", "1"},
      {"r1.id", "y"},
      {"r1.field", "bogus"},
      {"r1.op", "bogus"},
      {"r1.scope", "bogus"},
      {"r1.hideFromSpending", "on"},
  };
  // Row order follows the "rule" fields as posted, so r4 comes before r1; the numbers just tie a
  // row's fields together.
  const std::vector<RuleRow> rows = ruleRowsOfForm(form);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, "x");
  EXPECT_EQ(rows[0].field, "description");
  EXPECT_EQ(rows[0].op, "regex");
  EXPECT_TRUE(rows[0].enabled);
  EXPECT_FALSE(rows[0].hideFromSpending);
  EXPECT_EQ(rows[0].scope, "import");
  EXPECT_EQ(rows[1].id, "y");
  // Unknown field, op and scope values fall back to payee, contains and all, and the row is kept.
  EXPECT_EQ(rows[1].field, "payee");
  EXPECT_EQ(rows[1].op, "contains");
  EXPECT_EQ(rows[1].scope, "all");
  // Browsers send nothing for an unticked check box, so a missing "enabled" has to read as false
  // here.
  EXPECT_FALSE(rows[1].enabled);
  EXPECT_TRUE(rows[1].hideFromSpending);
}

TEST(RuleForm, CheckedRowsAreTheListTheOperationKeepsAsItIs) {
  RuleRow full;
  full.id = "a";
  full.field = "description";
  full.op = "equals";
  full.value = "Blue Bottle";
  full.amountMin = "5";
  full.amountMax = "5";
  full.accountId = "acc";
  full.category = "dining";
  full.renamePayee = " Blue Bottle Coffee ";
  full.addTags = "Coffee, coffee, treats";
  full.hideFromSpending = true;
  full.scope = "manual";
  full.enabled = false;
  RuleRow plain;
  plain.id = "b";
  plain.category = "other";
  // A negative amount reads as no bound, so the expected text for b has no "amountMin" and no
  // error is raised.
  plain.amountMin = "-3";
  const RuleCheck check = checkRuleRows({full, plain});
  EXPECT_TRUE(check.errors.empty());
  // The comparison is on text, so member order counts too. Rule b shows what is left out when
  // unset: bounds, account, tags, the hide flag, "enabled" and "scope".
  const std::string expected =
      R"([{"id":"a","field":"description","op":"equals","value":"Blue Bottle","category":"dining",)"
      R"("renamePayee":" Blue Bottle Coffee ","amountMin":5,"amountMax":5,"accountId":"acc",)"
      R"("addTags":["coffee","treats"],"hideFromSpending":true,"enabled":false,"scope":"manual"},)"
      R"({"id":"b","field":"payee","op":"contains","value":"","category":"other"}])";
  EXPECT_EQ(json::stringify(check.rules), expected);
  // Saving cleans them into the same rules (the payee trimmed).
  json::Allocator allocator;
  const json::Value cleaned = cleanCategoryRules(check.rules, allocator);
  ASSERT_EQ(cleaned.Size(), 2u);
  // Just the second rule is compared in full, because cleaning changes the first one's payee from
  // " Blue Bottle Coffee " to its trimmed form.
  EXPECT_EQ(json::stringify(cleaned[1]), json::stringify(check.rules[1]));
}

TEST(RuleForm, RowsThatCouldNeverMatchOrWouldBeDroppedAreRefusedOnTheirField) {
  struct Case {
    std::string op;
    std::string value;
    std::string amountMin;
    std::string amountMax;
    std::string category;
    std::string field; // empty: accepted
  };
  // Look-ahead and back-references are refused as patterns. Bounds may be equal, as in 10 and 10,
  // but a maximum of 9.99 under a minimum of 10 is refused on the maximum. Keys use the row's
  // position, so the row with id "a" reports under r0.
  const Case cases[] = {
      {"regex", "(?=coffee)", "", "", "dining", "r0.value"},
      {"regex", "(a)\\1", "", "", "dining", "r0.value"},
      {"regex", "^coffee$", "", "", "dining", ""},
      // The same text is no pattern for `contains`.
      {"contains", "(?=coffee)", "", "", "dining", ""},
      {"contains", "", "10", "9.99", "dining", "r0.amountMax"},
      {"contains", "", "10", "10", "dining", ""},
      // A bound that stores nothing cannot clash with the other.
      {"contains", "", "10", "-1", "dining", ""},
      {"contains", "", "", "", "  ", "r0.category"},
  };
  for (const Case& test : cases) {
    RuleRow row;
    row.id = "a";
    row.op = test.op;
    row.value = test.value;
    row.amountMin = test.amountMin;
    row.amountMax = test.amountMax;
    row.category = test.category;
    const RuleCheck check = checkRuleRows({row});
    if (test.field.empty()) {
      EXPECT_TRUE(check.errors.empty()) << test.value << " " << test.amountMax;
    } else {
      // The count of one together with the key check shows that the named field is refused and
      // that no other field is.
      EXPECT_EQ(check.errors.size(), 1u) << test.value;
      EXPECT_TRUE(check.errors.contains(test.field)) << test.value << " " << test.field;
    }
  }
}

} // namespace
} // namespace quorrel::categories
