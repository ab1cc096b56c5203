// Manual rules: which rules match an entry made in the client and what their effects add up to.
#include "client/core/json.h"
#include "client/core/rules/manual_rules.h"

#include <gtest/gtest.h>
#include <optional>

namespace quorrel {
namespace {

// The effects as one line, or "none" when no rule matches.
std::string effects(const char* entry, const char* rules) {
  // Both parsed documents are gone after this statement, so the effects must hold their own copies
  // of the texts read below.
  const std::optional<RuleEffects> result =
      manualRuleResult(json::parse(entry), RuleList(json::parse(rules)));
  if (!result) return "none";
  std::string out = "category=" + result->category + " payee=" + result->payee +
                    (result->hidden ? " hidden" : "") + " tags=";
  for (const std::string& tag : result->tags)
    out += tag + ",";
  return out;
}

// The limit checks depend on these values: the amount 4.5 is compared with the bounds, and
// `card-1` with the rule's account.
constexpr const char* kCoffee =
    R"({"payee":"Blue Bottle","note":"oat latte","amount":4.5,"accountId":"card-1"})";

TEST(ManualRules, EveryMatchingRuleAddsItsEffect) {
  // All three rules match. The first category stays, so r1 gives `groceries`, while r2 still adds
  // its new payee, the hidden mark and the tag `treat`; the repeated `coffee` is listed once. r3
  // changes nothing, as neither its category nor its `payee` replaces what is already set.
  EXPECT_EQ(effects(kCoffee, R"([
      {"id":"r1","field":"payee","op":"contains","value":"bottle","category":"groceries","addTags":["coffee"]},
      {"id":"r2","field":"payee","op":"contains","value":"blue","category":"dining",
       "renamePayee":"Blue Bottle Coffee","addTags":["coffee","treat"],"hideFromSpending":true},
      {"id":"r3","field":"payee","op":"contains","value":"blue","category":"x","payee":"Ignored"}])"),
            "category=groceries payee=Blue Bottle Coffee hidden tags=coffee,treat,");
}

TEST(ManualRules, AMatchNeedsEveryLimitToHold) {
  // The object is left open on purpose: each case appends its extra members and the closing brace
  // follows later.
  const char* base =
      R"({"id":"r","field":"payee","op":"contains","value":"blue","category":"dining")";
  struct Case {
    const char* extra;
    bool matches;
  };
  // Both bounds are inclusive, so 4.5 passes a minimum and maximum of 4.5. An empty `accountId`
  // means any account. An empty value matches any text but does not lift the other limits, so a
  // minimum of 5 still rejects 4.5.
  for (const Case& row : std::initializer_list<Case>{
           {"", true},
           {R"(,"value":"")", true},
           {R"(,"value":"","amountMin":5)", false},
           {R"(,"amountMin":4.5,"amountMax":4.5)", true},
           {R"(,"amountMax":4)", false},
           {R"(,"accountId":"card-1")", true},
           {R"(,"accountId":"card-2")", false},
           {R"(,"accountId":"")", true},
           {R"(,"enabled":false)", false},
           {R"(,"scope":"import")", false},
           {R"(,"scope":"manual")", true},
           {R"(,"field":"description","value":"bottle oat")", true},
           {R"(,"field":"payee","value":"latte")", false},
           {R"(,"op":"equals","value":"BLUE BOTTLE")", true},
           {R"(,"op":"regex","value":"^blue\\s+bottle$")", true},
           {R"(,"op":"regex","value":"(?<=blue) bottle")", false},
       }) {
    // Some extras repeat a member the base already has, and the table relies on the later one
    // winning. With the base's "blue" still in force, the case with "latte" would match.
    const std::string rules = std::string("[") + base + row.extra + "}]";
    EXPECT_EQ(effects(kCoffee, rules.c_str()) != "none", row.matches) << row.extra;
  }
}

TEST(ManualRules, ReservedCategoriesAreNeverSet) {
  // The reserved category is left out, but the rest of the rule still applies.
  EXPECT_EQ(effects(kCoffee, R"([{"id":"r1","value":"","category":"atm","renamePayee":"ATM"}])"),
            "category= payee=ATM tags=");
  // A reserved name does not use up the place of the first category, so a later rule can still
  // give `dining`.
  EXPECT_EQ(effects(kCoffee, R"([{"id":"r1","value":"","category":"untracked"},
                                 {"id":"r2","value":"","category":"dining","setCategory":"interest"},
                                 {"id":"r3","value":"","category":"dining"}])"),
            "category=dining payee= tags=");
}

TEST(ManualRules, DescriptionRulesReadPayeeAndNoteTogether) {
  // `equals` makes the joined text visible: payee and note are joined by one space, and a missing
  // payee leaves no space in front. "Blue Bottle" with the note "x" becomes "Blue Bottle x" and no
  // longer equals the value.
  const char* rule =
      R"([{"id":"r","field":"description","op":"equals","value":"blue bottle","category":"d"}])";
  EXPECT_NE(effects(R"({"payee":"Blue","note":"Bottle","amount":1})", rule), "none");
  EXPECT_NE(effects(R"({"note":"Blue Bottle","amount":1})", rule), "none");
  EXPECT_EQ(effects(R"({"payee":"Blue Bottle","note":"x","amount":1})", rule), "none");
}

TEST(ManualRules, NoRulesOrNoMatchGiveNothing) {
  EXPECT_EQ(effects(kCoffee, "[]"), "none");
  // An object in place of a list counts as no rules at all.
  EXPECT_EQ(effects(kCoffee, R"({"id":"r"})"), "none");
  EXPECT_EQ(effects(kCoffee, R"([{"id":"r","value":"lyft","category":"transport"}])"), "none");
}

} // namespace
} // namespace quorrel
