// The budget and spending figures on small households: typical months, trimmed medians, budget
// rows with roll-over, the expected cost with group caps, split parts and what never counts.
#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/household_currencies.h"
#include "client/money/budgets/figures/budget_move.h"
#include "client/money/budgets/figures/budget_rows.h"
#include "client/money/budgets/figures/month_lead.h"
#include "client/money/budgets/figures/month_sums.h"
#include "client/money/budgets/figures/typical_month.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorrel::budgets {
namespace {

const int kDecember = *monthKeyNumber("2026-12");

// Writes one card payment in USD as JSON. `extra` follows the fixed members and must start with a
// comma. It may repeat a member to replace it: `,"method":"cash"` comes after `"method":"card"`,
// and the later one is what the figures see.
std::string payment(std::string_view category, double amount, std::string_view date,
                    std::string_view extra = "") {
  return R"({"id":"t)" + std::string(date) + std::string(category) + R"(","type":"payment",)" +
         R"("method":"card","category":")" + std::string(category) + R"(","amount":)" +
         json::numberToString(amount) + R"(,"currency":"USD","date":")" + std::string(date) + "\"" +
         std::string(extra) + "}";
}

struct Household {
  Household(const std::vector<std::string>& entries, std::string_view settings = "{}",
            std::string_view bills = "[]")
      : data(operations::toFinanceData(
            std::make_shared<json::Document>(
                json::parse(R"({"settings":)" + merged(settings) + R"(,"transactions":[)" +
                            joined(entries) + R"(],"bills":)" + std::string(bills) + "}")),
            "local")),
        converter(display::householdMoneyOf(*data.document())), ledger(data, converter) {}

  // Puts the home currency in front of the caller's settings by cutting off their opening brace:
  // `{"budgets":{}}` becomes `{"homeCurrency":"USD","budgets":{}}`. An empty object is handled
  // apart, because the same cut would leave a comma before the closing brace. Only the exact text
  // `{}` is recognised as empty.
  static std::string merged(std::string_view settings) {
    std::string text(settings);
    return text == "{}" ? R"({"homeCurrency":"USD"})"
                        : R"({"homeCurrency":"USD",)" + text.substr(1);
  }
  static std::string joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
      text += (text.empty() ? "" : ",") + entry;
    return text;
  }
  // Recomputes December's rows with the given bills and returns a pointer into the `rows` member,
  // or null when the category has no row. Each call replaces `rows`, so a pointer from an earlier
  // call must not be used afterwards.
  const BudgetRow* row(std::string_view category, const Sums& bills = {}) {
    rows = budgetRows(ledger, data.settings(), bills, kDecember);
    for (const BudgetRow& each : rows)
      if (each.category == category) return &each;
    return nullptr;
  }

  // The declaration order matters: the converter is initialised from `data`, and the ledger from
  // both.
  operations::FinanceData data;
  display::CurrencyConverter converter;
  Ledger ledger;
  // Keeps the last computed rows alive for the pointer that `row` hands out.
  std::vector<BudgetRow> rows;
};

TEST(TypicalMonth, TrimmedMedianAndShareOfMonths) {
  struct Case {
    const char* name;
    std::vector<double> spends;
    double typical;
  };
  // The typical is the median of the months with spend, times the share of months that had any.
  // {0, 40, 0, 0, 60, 0} has median 50 and spend in 2 of 6 months, so 16.67. With four or more
  // spending months the largest is dropped first: {10, 12, 14, 100} gives the median of 10, 12 and
  // 14. Zeros don't count towards those four, and an empty history yields 0.
  const Case cases[] = {
      {"spend in 2 of 6 months", {0, 40, 0, 0, 60, 0}, 50.0 * 2 / 6},
      {"largest of four dropped", {10, 12, 14, 100}, 12},
      {"three values keep the largest", {10, 12, 100}, 12},
      {"even count takes the middle mean", {10, 20, 30, 40, 1000}, 25},
      {"no spend at all", {0, 0, 0}, 0},
      {"no history", {}, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(typicalOf(c.spends), c.typical, 1e-9) << c.name;
}

TEST(TypicalMonth, ReadsTheSixMonthsBeforeNotBeforeTheFirstMonth) {
  // The window is June to November. The fuel entry on 1 June only makes the history reach back
  // that far: dining then has spend in 2 of 6 months, 50 * 2 / 6 = 16.6667. Without it the history
  // would start in July and the share would be 2 of 5. December's 999 lies outside the window.
  Household household({payment("dining", 40, "2026-07-03"), payment("dining", 60, "2026-10-20"),
                       payment("dining", 999, "2026-12-01"), payment("fuel", 5, "2026-06-01")});
  EXPECT_NEAR(typicalMonth(household.ledger, "dining", kDecember), 16.6667, 1e-4);
  // With data only from October, two months of history: both have spend.
  Household young({payment("dining", 40, "2026-10-03"), payment("dining", 60, "2026-11-20")});
  // Months before the first transaction are not counted as months without spend, so the share here
  // is 2 of 2 and the median of 50 stands unreduced.
  EXPECT_EQ(historyMonths(young.ledger, kDecember), 2);
  EXPECT_DOUBLE_EQ(typicalMonth(young.ledger, "dining", kDecember), 50);
}

TEST(TypicalMonth, UsualMonthIsTheSameFromTheLedgerAndInOnePass) {
  Household household({payment("dining", 40, "2026-07-03"), payment("fuel", 60, "2026-10-20"),
                       payment("dining", 999, "2026-12-01"),
                       R"({"id":"pay","type":"income","method":"card","category":"salary",)"
                       R"("amount":3000,"currency":"USD","date":"2026-09-25"})"});
  // The two overloads take different routes, one through the ledger and one straight over the
  // transactions with a month key, and must agree. Both use a plain mean: the history runs from
  // July to November, so spend is (40 + 60) / 5 = 20 and income 3000 / 5 = 600. December is left
  // out.
  const AverageMonth fromLedger = averageMonth(household.ledger, kDecember);
  const AverageMonth onePass = averageMonth(household.data, household.converter, "2026-12");
  EXPECT_EQ(fromLedger.historyMonths, 5);
  EXPECT_EQ(onePass.historyMonths, 5);
  EXPECT_DOUBLE_EQ(fromLedger.spend, 20);
  EXPECT_DOUBLE_EQ(onePass.spend, 20);
  EXPECT_DOUBLE_EQ(fromLedger.income, 600);
  EXPECT_DOUBLE_EQ(onePass.income, 600);
}

TEST(SpendingFigures, SplitPartsCountByCategoryAndWholeByMonth) {
  Household household(
      {payment(
           "groceries", 100, "2026-12-04",
           R"(,"splits":[{"category":"groceries","amount":60},{"category":"home","amount":40}],"tags":["trip","food"])"),
       payment("dining", 30, "2026-12-05", R"(,"hidden":true)"),
       payment("interest", 12, "2026-12-06"), payment("atm", 200, "2026-12-07"),
       payment("other", 8, "2026-12-08", R"(,"method":"cash","tags":["trip"])")},
      R"({"categoryGroups":{"household":["groceries","home"]}})");
  const MonthSums sums =
      monthSums(household.ledger, kDecember, household.data.settings()["categoryGroups"],
                household.data.accounts());
  // Only the split 100 and the cash 8 count. The hidden dining entry, the interest and the atm
  // withdrawal add nothing to the total.
  EXPECT_DOUBLE_EQ(sums.total, 108);
  // Categories take the split parts, 60 and 40, instead of booking the whole 100 under the entry's
  // own category. The group figure then adds both parts back up to 100.
  EXPECT_EQ(sums.byCategory, (Sums{{"groceries", 60}, {"home", 40}, {"other", 8}}));
  EXPECT_EQ(sums.byGroup, (Sums{{"household", 100}}));
  // A tag gets the whole entry, and an entry with two tags counts in full under each: trip is 100
  // + 8. Tag sums can therefore add up to more than the month's total.
  EXPECT_EQ(sums.byTag, (Sums{{"food", 100}, {"trip", 108}}));
  EXPECT_EQ(sums.byMethod, (Sums{{"card", 100}, {"cash", 8}}));
  // None of these entries names an account, so all spend falls under one common label.
  EXPECT_EQ(sums.byAccount, (Sums{{"Unassigned", 108}}));
  // Hidden and interest entries appear in no figure, the budget rows included.
  EXPECT_EQ(household.row("dining"), nullptr);
  EXPECT_EQ(household.row("interest"), nullptr);
}

TEST(BudgetRows, KindFollowsBillThenBudgetThenTypical) {
  Household household({payment("dining", 30, "2026-11-03"), payment("fuel", 50, "2026-11-03"),
                       payment("phone", 20, "2026-11-03")},
                      R"({"budgets":{"fuel":0,"dining":80}})");
  // Bills are handed to the rows directly as sums per category. Phone's 45 wins over the 20 it
  // cost in November.
  const Sums bills{{"phone", 45}};
  const BudgetRow* phone = household.row("phone", bills);
  // Each row is checked before the next `household.row` call, which refills the vector this
  // pointer refers to.
  ASSERT_NE(phone, nullptr);
  EXPECT_EQ(phone->kind, RowKind::Bill);
  EXPECT_DOUBLE_EQ(phone->expected, 45);
  const BudgetRow* fuel = household.row("fuel", bills);
  ASSERT_NE(fuel, nullptr);
  EXPECT_EQ(fuel->kind, RowKind::Budget);
  // `budgeted` tells a stated budget of 0 from having none at all; the amount alone could not.
  EXPECT_TRUE(fuel->budgeted);
  EXPECT_DOUBLE_EQ(fuel->expected, 0) << "a budget of 0 replaces the typical";
  // The typical is still worked out from November's 50, although the budget decides the expected
  // cost.
  EXPECT_GT(fuel->typical, 0);
  const BudgetRow* dining = household.row("dining", bills);
  ASSERT_NE(dining, nullptr);
  EXPECT_DOUBLE_EQ(dining->expected, 80);
}

TEST(BudgetRows, RolloverCarriesUnspentAndOverspend) {
  struct Case {
    const char* name;
    std::string settings;
    double carryover;
  };
  // With a budget of 100, October leaves 20 and November overspends by 30, so 20 - 30 = -10 is
  // carried into December. The other two cases use the same spending and carry nothing: in one the
  // switch is set for fuel only, in the other the stated budget is 0.
  const Case cases[] = {
      {"on", R"({"budgets":{"dining":100},"budgetRollover":{"dining":true}})", -10},
      {"off for this category",
       R"({"budgets":{"dining":100,"fuel":50},"budgetRollover":{"fuel":true}})", 0},
      {"budget of 0 carries nothing",
       R"({"budgets":{"dining":0},"budgetRollover":{"dining":true}})", 0},
  };
  for (const Case& c : cases) {
    Household household({payment("dining", 80, "2026-10-03"), payment("dining", 130, "2026-11-03")},
                        c.settings);
    const BudgetRow* row = household.row("dining");
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_DOUBLE_EQ(row->carryover, c.carryover) << c.name;
    // The carry-over is added with its sign, so the first case leaves 100 - 10 = 90 to spend.
    EXPECT_DOUBLE_EQ(row->effective, row->budget + c.carryover) << c.name;
  }
}

TEST(ExpectedCost, BudgetOfZeroAndGroupCaps) {
  // All history lies in November, so each typical equals that month's spend: 150, 50 and 40.
  const std::vector<std::string> history{payment("groceries", 150, "2026-11-02"),
                                         payment("dining", 50, "2026-11-02"),
                                         payment("fuel", 40, "2026-11-02")};
  struct Case {
    const char* name;
    std::string settings;
    Sums bills;
    double groupVariable; // groceries + dining
    double total;
  };
  const std::string groups = R"("categoryGroups":{"food":["groceries","dining","rent"]})";
  // Bills use up a group's cap first and the other members share what is left. With a cap of 500
  // and rent of 300, 200 remain, which the typicals of 150 + 50 just fit: 300 + 200 + 40 = 540.
  // Rent of 600 leaves no room, so food's variable part is 0, but the bill still counts in full:
  // 600 + 40 = 640. Fuel is in no group and no cap touches it.
  const Case cases[] = {
      {"no cap", "{" + groups + "}", {}, 200, 240},
      {"cap 500 over bills of 300",
       "{" + groups + R"(,"groupLevelBudgets":{"food":500}})",
       {{"rent", 300}},
       200,
       540},
      {"cap 500 over bills of 600",
       "{" + groups + R"(,"groupLevelBudgets":{"food":500}})",
       {{"rent", 600}},
       0,
       640},
      {"budget of 0 replaces the typical",
       "{" + groups + R"(,"budgets":{"fuel":0}})",
       {},
       200,
       200},
  };
  for (const Case& c : cases) {
    Household household(history, c.settings);
    const ExpectedCost cost =
        expectedCost(household.ledger, household.data.settings(), c.bills, kDecember);
    double food = 0;
    // Rent is left out of this sum on purpose: it is the bill, while the case states only the
    // variable part.
    for (const PlanRow& row : cost.rows)
      if (row.category == "groceries" || row.category == "dining") food += row.amount;
    EXPECT_NEAR(food, c.groupVariable, 1e-9) << c.name;
    EXPECT_NEAR(cost.total, c.total, 1e-9) << c.name;
    // Where the cap leaves no room, groceries must be missing from the plan and not listed with an
    // amount of 0.
    if (c.groupVariable == 0) {
      for (const PlanRow& row : cost.rows)
        EXPECT_NE(row.category, "groceries") << c.name;
    }
  }
}

TEST(MovingBudgets, SplitsInCentsAndAddsUp) {
  struct Case {
    double amount;
    int parts;
    std::vector<double> split;
  };
  // Amounts are divided in whole cents and the leftover cents go to the first parts: 10000 cents
  // in 3 are 3333 each with 1 over, and 5 cents in 3 are 1 each with 2 over. Zero parts give an
  // empty list. The vectors are compared exactly, so each part must be the very double that the
  // literal gives.
  const Case cases[] = {
      {100.50, 2, {50.25, 50.25}},
      {100, 3, {33.34, 33.33, 33.33}},
      {0.05, 3, {0.02, 0.02, 0.01}},
      {100, 1, {100}},
      {100, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(splitEvenly(c.amount, c.parts), c.split) << c.amount << " in " << c.parts;
  }
  // A third argument of 0 splits in whole units instead of cents, and the odd one again goes to
  // the first part.
  EXPECT_EQ(splitEvenly(7, 2, 0), (std::vector<double>{4, 3}));
}

TEST(MonthLead, WordingForFutureCurrentAndPastMonths) {
  struct Case {
    MonthLeadInput input;
    const char* badge;
    const char* headline;
  };
  // Fills the input by position, so the order has to match the members of `MonthLeadInput`; the
  // month name is the same in each case.
  const auto lead = [](MonthTense tense, double spent, double projected, double share, int history,
                       double usual) {
    return MonthLeadInput{tense, "December", spent, projected, share, history, usual};
  };
  // The current month may stray 10 % from its target and both ends still count as on track: 450
  // and 550 are, 449 and 551 are not. A past month is held against its usual of 1000 with the same
  // tolerance, so 1100 is normal and 899 below. That comparison needs three months of history and
  // a usual above 0; otherwise the wording stays neutral, even at a spend of 5000.
  const Case cases[] = {
      {lead(MonthTense::Future, 0, 900, 1, 6, 800), "Upcoming", "December is coming up"},
      // Half the month gone against a projection of 1000: the target is 500.
      {lead(MonthTense::Current, 551, 1000, 0.5, 6, 800), "Spending fast",
       "Spending fast this December"},
      {lead(MonthTense::Current, 550, 1000, 0.5, 6, 800), "On track", "On track for December"},
      {lead(MonthTense::Current, 450, 1000, 0.5, 6, 800), "On track", "On track for December"},
      {lead(MonthTense::Current, 449, 1000, 0.5, 6, 800), "Going easy", "Going easy this December"},
      {lead(MonthTense::Past, 1111, 0, 1, 3, 1000), "Above usual", "December ran above usual"},
      {lead(MonthTense::Past, 1100, 0, 1, 3, 1000), "A normal month", "A steady December"},
      {lead(MonthTense::Past, 899, 0, 1, 3, 1000), "Below usual", "December came in easy"},
      {lead(MonthTense::Past, 5000, 0, 1, 2, 1000), "Wrapped up", "December wrapped up"},
      {lead(MonthTense::Past, 5000, 0, 1, 6, 0), "Wrapped up", "December wrapped up"},
  };
  for (const Case& c : cases) {
    const MonthLead got = monthLead(c.input);
    EXPECT_EQ(got.badge, c.badge) << c.input.spent;
    EXPECT_EQ(got.headline, c.headline) << c.input.spent;
  }
  // A coming month with no projection, history or usual still gets a line of detail.
  EXPECT_EQ(monthLead(lead(MonthTense::Future, 0, 0, 1, 0, 0)).detail,
            "Based on bills and typical spending.");
}

} // namespace
} // namespace quorrel::budgets
