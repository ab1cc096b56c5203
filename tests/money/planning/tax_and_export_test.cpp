// The tax estimate with its brackets, and the scenarios' CSV export.
#include "client/core/json.h"
#include "client/money/planning/figures/scenario_csv.h"
#include "client/money/planning/figures/tax_estimate.h"

#include <gtest/gtest.h>

namespace quorrel::planning {
namespace {

// Checks the tax on an income split over brackets, and a CSV table that sets scenarios beside the
// baseline. Brackets come from starterBrackets() or from entered JSON put in order by
// cleanBrackets(), and estimateTax() then taxes each slice of income at its own rate.
TEST(TaxEstimate, StarterBracketsOnOneHundredThousand) {
  const TaxEstimate estimate = estimateTax(100000, starterBrackets());
  EXPECT_DOUBLE_EQ(estimate.tax, 20000);
  ASSERT_EQ(estimate.brackets.size(), 3u);
  // The slices are 25,000 at 10 percent, 50,000 at 20 and 25,000 at 30.
  EXPECT_DOUBLE_EQ(estimate.brackets[0].tax, 2500);
  EXPECT_DOUBLE_EQ(estimate.brackets[1].tax, 10000);
  EXPECT_DOUBLE_EQ(estimate.brackets[2].tax, 7500);
  EXPECT_FALSE(estimate.brackets[2].ceiling);
  EXPECT_DOUBLE_EQ(estimate.effectiveRate, 0.2);
  EXPECT_DOUBLE_EQ(estimate.marginalRate, 0.3);
}

TEST(TaxEstimate, EdgesOfIncome) {
  struct Case {
    double income, tax, effective, marginal;
  };
  // An income exactly on a floor has the marginal rate of the bracket that starts there: 25,000 is
  // taxed wholly at 10 percent, yet the marginal rate is 20. Zero and negative incomes give an
  // effective rate of 0.
  for (const Case& c : {Case{0, 0, 0, 0.1}, Case{25000, 2500, 0.1, 0.2}, Case{-5, 0, 0, 0.1},
                        Case{10000, 1000, 0.1, 0.1}}) {
    const TaxEstimate estimate = estimateTax(c.income, starterBrackets());
    EXPECT_DOUBLE_EQ(estimate.tax, c.tax) << c.income;
    EXPECT_DOUBLE_EQ(estimate.effectiveRate, c.effective) << c.income;
    EXPECT_DOUBLE_EQ(estimate.marginalRate, c.marginal) << c.income;
  }
}

TEST(TaxEstimate, BracketsAreCleaned) {
  const json::Document entered = json::parse(R"([
    {"floor":50000,"rate":0.4},{"floor":"x","rate":0.1},{"floor":-1,"rate":0.1},
    {"floor":0,"rate":1.5},{"floor":50000,"rate":0.2},{"floor":10000,"rate":-0.3},"junk"])");
  // Entries without a usable floor are dropped, rates are held to 0 to 1, and the rest is sorted
  // by floor.
  const std::vector<Bracket> brackets = cleanBrackets(entered);
  ASSERT_EQ(brackets.size(), 3u);
  EXPECT_EQ(brackets[0].floor, 0);
  EXPECT_EQ(brackets[0].rate, 1);
  EXPECT_EQ(brackets[1].floor, 10000);
  EXPECT_EQ(brackets[1].rate, 0);
  EXPECT_EQ(brackets[2].rate, 0.4);                       // the first of a floor stays
  EXPECT_EQ(cleanBrackets(json::parse("[]")).size(), 3u); // the starter brackets
}

TEST(ScenarioCsv, QuotesFieldsAsRfc4180AndLeavesMissingMonthsEmpty) {
  Projection baseline;
  baseline.points = {{"2026-12", 1000, 1000}, {"2027-01", 1000.456, 999.999}};
  Scenario scenario;
  scenario.name = "Loan A, \"cheap\"";
  ScenarioLine line;
  // The line points at the scenario, which must outlive it.
  line.scenario = &scenario;
  line.projection.points = {
      {"2026-12", 1000, 1000}, {"2027-01", 1500.5, 1400}, {"2027-02", 0.001, 0}};
  Scenario other;
  other.name = "Two\nlines";
  ScenarioLine second;
  second.scenario = &other;
  second.projection.points = {{"2026-12", -3.333, -3}};
  // Amounts are rounded to two decimals: 1,500.5 - 1,000.456 gives 500.04. The longest line sets
  // the number of rows, and a difference stays empty when either side lacks the month.
  EXPECT_EQ(scenarioCsv(baseline, {&line, &second}),
            "Month,Baseline net,Baseline in today's money,\"Loan A, \"\"cheap\"\" net\","
            "\"Loan A, \"\"cheap\"\" minus baseline\",\"Two\nlines net\","
            "\"Two\nlines minus baseline\"\r\n"
            "2026-12,1000,1000,1000,0,-3.33,-1003.33\r\n"
            "2027-01,1000.46,1000,1500.5,500.04,,\r\n"
            "2027-02,,,0,,,\r\n");
  EXPECT_EQ(scenarioCsvName("2026-12-15"), "quorrel-scenarios-2026-12-15.csv");
  EXPECT_EQ(csvField("plain"), "plain");
  EXPECT_EQ(csvField("a\rb"), "\"a\rb\"");
}

} // namespace
} // namespace quorrel::planning
