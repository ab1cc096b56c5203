// The household's rules applied by the transaction validator to a new entry.
#include "client/core/validators/validators.h"
#include "tests/core/validators/validator_test_support.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

using namespace quorrel::testing;

// Runs new transactions through the validator with three household rules and checks what the rules
// change. The first entry matches two rules, whose effects add up in one record; the second
// matches none and keeps its typed values.
TEST(RuleApplication, ManualRulesSetCategoryPayeeHiddenAndTags) {
  const json::Document settings = parseJson(R"({"homeCurrency":"USD"})");
  const json::Document accounts = parseJson("[]");
  // r3 has an empty value and the scope "import". It must not touch these typed entries, so
  // "Never" and "groceries" appear in no record.
  const json::Document rules = parseJson(R"([
    {"id":"r1","field":"payee","op":"regex","value":"^sq \\*blue","category":"dining",
     "renamePayee":"Blue Bottle","addTags":["coffee","work"]},
    {"id":"r2","field":"description","op":"contains","value":"expense","category":"atm",
     "addTags":["claim"],"hideFromSpending":true},
    {"id":"r3","value":"","category":"groceries","scope":"import","renamePayee":"Never"}])");
  const Validator withRules = [&](const json::Value& draft, json::Allocator& allocator) {
    return validateTransaction(draft, settings, accounts, rules, allocator);
  };

  // r1 matches the payee despite the upper case and sets "dining" and the new name. r2 finds
  // "expense" in the note and hides the entry. The typed tags come first, then "coffee" from r1,
  // whose "work" is already there, then "claim" from r2.
  EXPECT_EQ(
      cleanRecord(withRules, R"({"type":"payment","method":"card","date":"2026-03-01",
        "amount":4.5,"payee":"SQ *BLUE BOTTLE","note":"expense it","category":"other",
        "tags":"Work, mine"})"),
      R"({"type":"payment","method":"card","date":"2026-03-01","amount":4.5,"currency":"USD",)"
      R"("category":"dining","payee":"Blue Bottle","note":"expense it","hidden":true,)"
      R"("tags":["work","mine","coffee","claim"]})");

  // No rule matches: the entry is as typed.
  EXPECT_EQ(cleanRecord(withRules, R"({"type":"income","method":"card","date":"2026-03-01",
        "amount":10,"payee":"Acme","category":"salary"})"),
            R"({"type":"income","method":"card","date":"2026-03-01","amount":10,"currency":"USD",)"
            R"("category":"salary","payee":"Acme"})");
}

} // namespace
} // namespace quorrel
