// The `rules`, `payees`, `scenarios` and `events` resources.
#include "client/core/json_access.h"
#include "tests/core/operations/operations_fixture.h"

#include <string>

namespace quorrel::operations::testing {
namespace {

// Tests operations that take a list or a selection from the caller and clean it before use: rules,
// payees, scenarios and events. The payee tests start from four stored transactions and follow how
// rules and merges rewrite them. The planning tests send untidy lists and compare the cleaned
// result as exact JSON, so member order counts too.
std::string entry(std::string_view id, std::string_view payee, std::string_view extra = "") {
  return R"({"id":")" + std::string(id) +
         R"(","type":"payment","method":"card","date":"2026-12-01",)"
         R"("amount":10,"currency":"USD","category":"other","payee":")" +
         std::string(payee) + "\"" + std::string(extra) + "}";
}

class RulePayeeTest : public OperationsTest {
protected:
  void SetUp() override {
    // The extra text for b repeats type and category after the base members. A later check expects
    // atm, so the fixture relies on the last of two equal keys being the one read.
    load("{\"transactions\":[" + entry("a", "Coffee Bar") + "," +
         entry("b", "Coffee Bar", R"(,"type":"withdrawal","category":"atm")") + "," +
         entry("c", "coffee bar") + "," + entry("d", "Tea House", R"(,"tags":["x"])") + "]}");
  }
};

// The rule without an id is dropped, which leaves two, and " Dining " is trimmed and lowercased.
TEST_F(RulePayeeTest, SaveCleansTheRulesAndBackfillAppliesThem) {
  const json::Document saved = run("rules", R"({"op":"save","rules":[
      {"id":"r1","field":"payee","op":"contains","value":"coffee","category":" Dining "},
      {"id":"r2","field":"payee","op":"equals","value":"tea house","category":"dining","addTags":["Tea"]},
      {"category":"no id"}]})");
  EXPECT_EQ(json::member(saved["settings"], "categoryRules")->Size(), 2u);
  EXPECT_EQ(json::stringMember(json::member(saved["settings"], "categoryRules")[0][0], "category"),
            "dining");

  // Limited to r2, the backfill reaches d alone, and its tag is added after the existing one in
  // lowercase. The full run then updates a and c, since "contains" ignores case. It finds nothing
  // left to do for d.
  EXPECT_EQ(json::numberMember(run("rules", R"({"op":"backfill","ruleIds":["r2"]})"), "updated"),
            1);
  EXPECT_EQ(text(*json::member(record("transactions", "d"), "tags")), R"(["x","tea"])");
  // The withdrawal is never touched; running again changes nothing.
  EXPECT_EQ(json::numberMember(run("rules", R"({"op":"backfill"})"), "updated"), 2);
  EXPECT_EQ(json::stringMember(record("transactions", "b"), "category"), "atm");
  EXPECT_EQ(json::numberMember(run("rules", R"({"op":"backfill"})"), "updated"), 0);
}

// The target is trimmed before comparing, so a and b already read "Coffee Bar" and are not
// counted. Of the listed spellings only c, "coffee bar", is rewritten. A blank target or an empty
// list is refused, with the field at fault named.
TEST_F(RulePayeeTest, MergeRewritesTheExactSpellingsOnly) {
  const json::Document result =
      run("payees", R"({"op":"merge","from":["Coffee Bar","coffee bar"],"to":" Coffee Bar "})");
  EXPECT_EQ(json::numberMember(result, "updated"), 1) << "one already reads the target";
  EXPECT_EQ(json::stringMember(record("transactions", "c"), "payee"), "Coffee Bar");
  EXPECT_EQ(json::stringMember(record("transactions", "b"), "payee"), "Coffee Bar");
  expectRefused("payees", R"({"op":"merge","from":["Tea House"],"to":"  "})",
                "Enter a name to use for these payees.", "to");
  expectRefused("payees", R"({"op":"merge","from":[],"to":"Tea"})",
                "Choose at least one payee to rename.", "from");
}

class PlanningTest : public OperationsTest {};

// Out-of-range values are pulled in and unusable parts dropped, while the rest of the scenario
// survives. An annualRate of 2 becomes 1, and the loan with principal 0 goes. The purchase with a
// down payment equal to its price of 100 loses its financing. An endMonth of 2 before startMonth 3
// is removed, as is a durationMonthsMax of 1 below a duration of 2. Scenario s2 goes because its
// name is blank.
TEST_F(PlanningTest, ScenariosAreCleanedToTheirShape) {
  const json::Document result = run("scenarios", R"({"op":"save","scenarios":[
      {"id":"s1","name":"  Loan A  ","assumptions":{"growthRate":0.05},"notes":" why ",
       "createdAt":"2026-12-15T10:00:00.000Z","seed":42,
       "decisions":[{"id":"d1","name":"Car","kind":"loan","principal":20000,"annualRate":2,"termMonths":48},
                    {"id":"d2","kind":"loan","principal":0},
                    {"id":"d3","kind":"purchase","price":100,"financing":{"termMonths":12,"downPayment":100}},
                    {"id":"d4","kind":"incomeChange","monthlyDelta":-50,"startMonth":3,"endMonth":2}],
       "riskEvents":[{"id":"e","name":"Job","kind":"incomeLoss","durationMonths":2,"durationMonthsMax":1}]},
      {"id":"s2","name":"   "}]})");
  EXPECT_EQ(
      text(result["scenarios"]),
      R"([{"id":"s1","name":"Loan A","assumptions":{"growthRate":0.05,"inflationRate":0,)"
      R"("monthlyContribution":0,"horizonYears":10},"decisions":[)"
      R"({"id":"d1","name":"Car","startMonth":1,"kind":"loan","principal":20000,"annualRate":1,"termMonths":48},)"
      R"({"id":"d3","name":"","startMonth":1,"kind":"purchase","price":100},)"
      R"({"id":"d4","name":"","startMonth":3,"kind":"incomeChange","monthlyDelta":-50}],)"
      R"("riskEvents":[{"id":"e","name":"Job","probability":1,"kind":"incomeLoss","durationMonths":2}],)"
      R"("notes":"why","createdAt":"2026-12-15","seed":42}])");
  // The caller gets back the cleaned list exactly as it was stored.
  EXPECT_EQ(text(member("scenarios")), text(result["scenarios"]));
}

// Thirty valid scenarios are sent and 24 remain; the excess is cut without an error. The check
// covers the count, not which ones are kept.
TEST_F(PlanningTest, ListsAreCappedAndInvalidEventsDropped) {
  std::string scenarios;
  for (int index = 0; index < 30; ++index)
    scenarios += (index ? "," : "") + std::string(R"({"id":"s)") + std::to_string(index) +
                 R"(","name":"n"})";
  EXPECT_EQ(
      run("scenarios", R"({"op":"save","scenarios":[)" + scenarios + "]}")["scenarios"].Size(),
      24u);
  // The amount of -5 is raised to 0 and the probability of 2 lowered to 1. A window from year 5 to
  // year 3 runs backwards, so both ends go but the event stays. An unknown kind or a missing id
  // drops the whole event.
  const json::Document events = run("events", R"({"op":"save","events":[
      {"id":"a","name":"Windfall","kind":"oneTimeWindfall","amount":-5,"probability":2,
       "windowStartYear":5,"windowEndYear":3},
      {"id":"b","kind":"meteor"},{"name":"no id","kind":"oneTimeExpense"}]})");
  EXPECT_EQ(
      text(events["events"]),
      R"([{"id":"a","name":"Windfall","probability":1,"kind":"oneTimeWindfall","amount":0}])");
  expectFailure("events", R"({"op":"load"})", "Unknown operation.");
}

} // namespace
} // namespace quorrel::operations::testing
