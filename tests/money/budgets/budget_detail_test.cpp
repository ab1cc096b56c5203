// A budget detail's figures: the usual month once four earlier months had spend, each month's
// mark on the 5 % boundaries, the running total, the projection and its wording, and a group.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/household_currencies.h"
#include "client/money/budgets/figures/budget_detail.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorrel::budgets {
namespace {

// Months are plain running numbers, so the tests can step back with `kDecember - 11`. The key is a
// fixed valid one, which is why the parse result is dereferenced unchecked.
const int kDecember = *monthKeyNumber("2026-12");

// Builds one transaction as JSON text. `extra` is pasted in after the date, so it has to begin
// with a comma, as in `,"group":"home"`. Nothing is escaped, and the id is only date plus
// category, so two payments of one category on one day would share an id.
std::string payment(std::string_view category, double amount, std::string_view date,
                    std::string_view extra = "") {
  return R"({"id":"t)" + std::string(date) + std::string(category) + R"(","type":"payment",)" +
         R"("method":"card","category":")" + std::string(category) + R"(","amount":)" +
         json::numberToString(amount) + R"(,"currency":"USD","date":")" + std::string(date) + "\"" +
         std::string(extra) + "}";
}

struct Household {
  explicit Household(const std::vector<std::string>& entries)
      : data(operations::toFinanceData(
            std::make_shared<json::Document>(json::parse(
                R"({"settings":{"homeCurrency":"USD"},"transactions":[)" + joined(entries) + "]}")),
            "local")),
        converter(display::householdMoneyOf(*data.document())), ledger(data, converter) {}
  static std::string joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
      text += (text.empty() ? "" : ",") + entry;
    return text;
  }
  // Members are initialised in the order they are declared, whatever the constructor's list says.
  // The converter reads `data` and the ledger takes both, so these three must stay in this order.
  operations::FinanceData data;
  display::CurrencyConverter converter;
  Ledger ledger;
};

const DetailSubject kDining{DetailSubject::Kind::Category, "dining"};

TEST(BudgetDetail, TypicalOnlyFromFourEarlierMonthsWithSpend) {
  // December itself has spend but is the month being looked at, so only August to October count as
  // earlier months. That is three, one short of what a typical needs, and without a typical
  // December gets no mark.
  const Household three({payment("dining", 100, "2026-08-03"), payment("dining", 100, "2026-09-03"),
                         payment("dining", 100, "2026-10-03"),
                         payment("dining", 100, "2026-12-03")});
  const BudgetDetailFigures none =
      budgetDetail(three.ledger, kDining, kDecember, "2027-01-10", json::emptyObject());
  EXPECT_FALSE(none.typical);
  ASSERT_EQ(none.months.size(), 12u);
  // Twelve months come back oldest first and end with the subject month: index 0 is January 2026
  // and index 11 is December.
  EXPECT_EQ(none.months.front().month, kDecember - 11);
  EXPECT_EQ(none.months.back().mark, MonthMark::None);

  // Four earlier months of 100, 100, 100 and 400: the largest is dropped, typical 100. This month
  // is marked against it on the 5 % boundaries.
  struct Case {
    double december;
    MonthMark mark;
  };
  // Both boundaries belong to Typical: 105 is exactly 5 % above 100 and 95 exactly 5 % below, so
  // one cent further out changes the mark.
  const Case cases[] = {{105, MonthMark::Typical},
                        {105.01, MonthMark::Above},
                        {95, MonthMark::Typical},
                        {94.99, MonthMark::Below},
                        {0, MonthMark::Below}};
  for (const Case& c : cases) {
    std::vector<std::string> entries = {
        payment("dining", 100, "2026-07-03"), payment("dining", 100, "2026-08-03"),
        payment("dining", 100, "2026-09-03"), payment("dining", 400, "2026-10-03")};
    // For the case of 0 no December entry is written at all, which shows that a month without
    // transactions is still marked Below once a typical exists.
    if (c.december > 0) entries.push_back(payment("dining", c.december, "2026-12-03"));
    const Household household(entries);
    const BudgetDetailFigures figures =
        budgetDetail(household.ledger, kDining, kDecember, "2027-01-10", json::emptyObject());
    // Stops the test here when there is no typical, since the next line dereferences it.
    ASSERT_TRUE(figures.typical) << c.december;
    EXPECT_DOUBLE_EQ(*figures.typical, 100) << c.december;
    EXPECT_EQ(figures.months.back().mark, c.mark) << c.december;
    EXPECT_EQ(figures.months[8].mark, MonthMark::Typical); // August's 100
    EXPECT_EQ(figures.months[9].mark, MonthMark::Above);   // October's 400
  }
}

TEST(BudgetDetail, RunningTotalAndProjection) {
  const Household household(
      {payment("dining", 30, "2026-12-01"), payment("dining", 20, "2026-12-05"),
       payment("dining", 50, "2026-12-20"), payment("fuel", 99, "2026-12-02")});
  // On the 10th of a 31-day month: the running total stops at day 10.
  const BudgetDetailFigures current =
      budgetDetail(household.ledger, kDining, kDecember, "2026-12-10", json::emptyObject());
  ASSERT_EQ(current.daily.size(), 10u);
  // `daily` is indexed by day minus one and accumulates: 30 from the 1st holds through index 3,
  // and the 20 of the 5th lifts index 4 to 50. Fuel's 99 is not part of the dining subject.
  EXPECT_EQ(current.daily[0], 30);
  EXPECT_EQ(current.daily[3], 30);
  EXPECT_EQ(current.daily[4], 50);
  EXPECT_EQ(current.daily[9], 50);
  ASSERT_TRUE(current.projection);
  // The projection divides the month's whole dining spend of 100, the entry dated the 20th
  // included, by the share of days gone: 100 / (10 / 31) = 310. The running total above is only 50
  // on that day.
  EXPECT_NEAR(*current.projection, 100 / (10.0 / 31), 1e-9);
  // A past month runs to its last day and projects nothing.
  const BudgetDetailFigures past =
      budgetDetail(household.ledger, kDining, kDecember, "2027-02-01", json::emptyObject());
  EXPECT_EQ(past.daily.size(), 31u);
  EXPECT_EQ(past.daily.back(), 100);
  EXPECT_FALSE(past.projection);

  EXPECT_EQ(paceProjectionText("$310.00", std::nullopt), "On pace for about $310.00 this month.");
  EXPECT_EQ(paceProjectionText("$310.00", "$250.00"),
            "On pace for about $310.00 this month vs $250.00 budget.");
}

TEST(BudgetDetail, AGroupCountsPartsUnderTheGroupForTheirEntry) {
  // Groceries is listed in both groups. The 25 names `home` and counts only there; the 40 names no
  // group and counts in `food`. So food is 40 + 10 = 50, home is 25, and fuel is in neither.
  const Household household({payment("groceries", 40, "2026-12-02"),
                             payment("groceries", 25, "2026-12-03", R"(,"group":"home")"),
                             payment("dining", 10, "2026-12-04"),
                             payment("fuel", 99, "2026-12-04")});
  const json::Document groups =
      json::parse(R"({"food":["groceries","dining"],"home":["groceries"]})");
  const BudgetDetailFigures food = budgetDetail(
      household.ledger, {DetailSubject::Kind::Group, "food"}, kDecember, "2027-01-01", groups);
  EXPECT_EQ(food.spent, 50);
  const BudgetDetailFigures home = budgetDetail(
      household.ledger, {DetailSubject::Kind::Group, "home"}, kDecember, "2027-01-01", groups);
  EXPECT_EQ(home.spent, 25);
}

} // namespace
} // namespace quorrel::budgets
