// Cleaning the rule list on save.
#include "client/core/json.h"
#include "client/core/rules/category_rule.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Checks which rules and fields survive cleaning, and in what form. The helper parses a list,
// cleans it and turns the outcome back into text, so one comparison covers values, omissions and
// field order. The extra document lends its allocator and has to stay alive until the text is
// made.
std::string cleaned(const char* rules) {
  json::Document result;
  return json::stringify(cleanCategoryRules(json::parse(rules), result.GetAllocator()));
}

TEST(RuleCleaning, KeepsOnlyWhatARuleMayHoldInFieldOrder) {
  // The fields arrive shuffled and leave in a fixed order. Text is trimmed, categories and tags
  // are also lower-cased, " Coffee" and "coffee" become one tag, and the number 7 becomes the tag
  // "7".
  EXPECT_EQ(
      cleaned(R"([{"extra":1,"scope":"import","enabled":false,"hideFromSpending":true,
      "addTags":[" Coffee","coffee","",7],"accountId":" acc-1 ","amountMax":20,"amountMin":0,
      "renamePayee":" Blue Bottle ","setCategory":" Dining ","payee":" BB ","category":" Food ",
      "value":"blue","op":"regex","field":"payee","id":"r1"}])"),
      R"([{"id":"r1","field":"payee","op":"regex","value":"blue","category":"food",)"
      R"("payee":"BB","setCategory":"dining","renamePayee":"Blue Bottle","amountMin":0,)"
      R"("amountMax":20,"accountId":"acc-1","addTags":["coffee","7"],"hideFromSpending":true,)"
      R"("enabled":false,"scope":"import"}])");
}

TEST(RuleCleaning, FallsBackAndDropsWhatIsNotUsable) {
  // An unknown `field` or `op` falls back to `description` and `contains`, while unusable optional
  // fields vanish, as does `enabled` when it is true. A rule needs both an id and a category: r5
  // has only `setCategory` and is dropped.
  EXPECT_EQ(cleaned(R"([
      {"id":"r1","category":"dining","field":"memo","op":"startsWith","value":5,"payee":"  ",
       "setCategory":"","amountMin":-1,"amountMax":"20","addTags":[" "],"hideFromSpending":"yes",
       "enabled":true,"scope":"everywhere"},
      {"id":"","category":"dining"},
      {"category":"dining"},
      {"id":"r4","category":"  "},
      {"id":"r5","setCategory":"dining"},
      "not a rule",
      {"id":"r7","category":"x","op":"equals","value":""}])"),
            R"([{"id":"r1","field":"description","op":"contains","value":"","category":"dining"},)"
            R"({"id":"r7","field":"description","op":"equals","value":"","category":"x"}])");
  EXPECT_EQ(cleaned(R"({"id":"r1"})"), "[]");
}

} // namespace
} // namespace quorrel
