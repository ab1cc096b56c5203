// Import rules: the first matching rule decides a statement row alone.
#include "client/core/json.h"
#include "client/core/rules/import_rules.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Shows which single rule decides an imported row and what it contributes. The helper writes the
// match as id, category and payee joined by colons, or "none", so a result ending in a colon means
// the rule gives no payee.
std::string result(std::string_view payee, std::string_view description, const char* rules) {
  const std::optional<ImportRuleResult> match =
      importRuleResult(payee, description, RuleList(json::parse(rules)));
  return match ? match->ruleId + ":" + match->category + ":" + match->payee : "none";
}

TEST(ImportRules, TheFirstMatchDecidesAlone) {
  // r0 is disabled and r1 is limited to manual entries, so r2 is the first candidate. Its amount
  // and account limits do not stop it, since the call passes neither value. r3 would add a payee
  // but is not consulted.
  const char* rules = R"([
      {"id":"r0","field":"description","value":"blue","category":"x","enabled":false},
      {"id":"r1","field":"description","value":"blue","category":"dining","scope":"manual"},
      {"id":"r2","field":"description","value":"BLUE","category":"groceries","addTags":["t"],
       "amountMin":1000,"accountId":"elsewhere","hideFromSpending":true},
      {"id":"r3","field":"description","value":"blue","category":"dining","renamePayee":"Blue"}])";
  EXPECT_EQ(result("", "SQ *BLUE BOTTLE", rules), "r2:groceries:");
  EXPECT_EQ(result("", "SQ *GREEN", rules), "none");
}

TEST(ImportRules, GivesSetCategoryAndPayeeOfTheRule) {
  // `setCategory` wins over `category` when a rule has both.
  EXPECT_EQ(result("Uber", "", R"([{"id":"r","field":"payee","op":"equals","value":"uber",
      "category":"travel","setCategory":"transport","payee":"Uber Technologies"}])"),
            "r:transport:Uber Technologies");
}

TEST(ImportRules, AnEmptyValueIsMatchedLikeAnyOther) {
  const char* contains = R"([{"id":"c","value":"","category":"a"}])";
  const char* regex = R"([{"id":"r","op":"regex","value":"","category":"a"}])";
  const char* equals = R"([{"id":"e","op":"equals","value":"","category":"a"}])";
  EXPECT_EQ(result("Shop", "Row", contains), "c:a:");
  EXPECT_EQ(result("Shop", "Row", regex), "r:a:");
  // With `equals`, an empty value matches only an empty text, whereas `contains` and `regex` find
  // it in every text.
  EXPECT_EQ(result("Shop", "Row", equals), "none");
  EXPECT_EQ(result("Shop", "", equals), "e:a:");
}

} // namespace
} // namespace quorrel
