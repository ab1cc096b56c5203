// The open bill and income occurrences of the month: which ones, in what order, and their texts.
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/display/money_format.h"
#include "tests/home/dashboard/dashboard_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::dashboard {
namespace {

using testing::Household;

// Today is Tuesday 2026-12-15; the week runs to the 21st.
constexpr std::string_view kBills = R"({
  "bills": [
    {"id": "rent", "name": "Rent", "direction": "out", "frequency": "monthly", "startDate": "2026-01-03",
     "dueDay": 3, "amount": 1200, "currency": "USD", "category": "rent", "group": "home", "active": true,
     "autoPay": false, "estimate": false},
    {"id": "phone", "name": "Phone", "direction": "out", "frequency": "monthly", "startDate": "2026-01-18",
     "dueDay": 18, "amount": 50, "currency": "USD", "category": "utilities", "active": true, "autoPay": true},
    {"id": "gym", "name": "Gym", "direction": "out", "frequency": "monthly", "startDate": "2026-01-10",
     "dueDay": 10, "amount": 25, "currency": "USD", "category": "fitness", "active": true},
    {"id": "salary", "name": "Salary", "direction": "in", "frequency": "monthly", "startDate": "2026-01-20",
     "dueDay": 20, "amount": 3000, "currency": "USD", "category": "salary", "active": true},
    {"id": "water", "name": "Water", "direction": "out", "frequency": "monthly", "startDate": "2026-01-28",
     "dueDay": 28, "amount": 40, "currency": "USD", "category": "utilities", "active": true},
    {"id": "stream", "name": "Streaming", "direction": "out", "frequency": "monthly", "startDate": "2026-01-05",
     "dueDay": 5, "amount": 15, "currency": "USD", "category": "fun", "active": true, "autoPay": true, "estimate": true},
    {"id": "insure", "name": "Insurance", "direction": "out", "frequency": "monthly", "startDate": "2026-01-12",
     "dueDay": 12, "amount": 90, "currency": "USD", "category": "insurance", "active": true},
    {"id": "old", "name": "Old", "direction": "out", "frequency": "monthly", "startDate": "2026-01-16",
     "dueDay": 16, "amount": 70, "currency": "USD", "category": "other", "active": false},
    {"id": "lunch", "name": "Lunch", "direction": "out", "frequency": "weekly", "startDate": "2026-12-01",
     "dueDay": 1, "amount": 10, "currency": "USD", "category": "dining", "active": true,
     "amountSchedule": [{"effectiveDate": "2026-12-01", "amount": 10}, {"effectiveDate": "2026-12-14", "amount": 12}]}
  ],
  "billPayments": [
    {"id": "p1", "billId": "rent", "occurrenceDate": "2026-12-03", "paid": false, "amount": 1250, "currency": "USD"},
    {"id": "p2", "billId": "gym", "occurrenceDate": "2026-12-10", "paid": true},
    {"id": "p3", "billId": "insure", "occurrenceDate": "2026-12-12", "paid": false, "skipped": true}
  ]
})";

// Joins name, timing and amount into one line per row, so a single comparison checks the
// selection, the order and both texts.
std::vector<std::string> rowsOf(const UpcomingBills& upcoming) {
  std::vector<std::string> rows;
  for (const UpcomingOccurrence& row : upcoming.rows)
    rows.push_back(std::string(row.name) + " " + row.whenText + " " + row.amountText);
  return rows;
}

// Fixes the month, today's date, the locale and home-currency display, so that the tests differ
// only in household and scope. The expected texts depend on all four.
UpcomingBills upcomingOf(const Household& household, UpcomingScope scope) {
  const FigureWindow window = figureWindow("2026-12", "2026-12-15");
  const display::MoneyFormat format("en-US");
  return upcomingBills(household.data, window, household.converter, format,
                       display::DisplayCurrencyMode::Home, "en-US", scope);
}

// The weekly Lunch bill falls on the 1st, 8th, 15th, 22nd and 29th. The first two are overdue, the
// 15th is due today and still reads "Due", and the last two lie beyond the 21st. Rent shows 1250
// although its record is unpaid, because a recorded amount replaces the bill's own 1200. Lunch
// costs 12 from the 14th, so only the occurrence of the 15th has the new price.
TEST(UpcomingBills, HomeListsOpenOccurrencesOverdueOrDueThisWeekOverdueFirst) {
  const Household household(kBills);
  const UpcomingBills upcoming = upcomingOf(household, UpcomingScope::Home);
  // Paid, skipped, auto-counted once due, inactive and later than the week are left out.
  EXPECT_EQ(rowsOf(upcoming), (std::vector<std::string>{
                                  "Lunch Overdue · Dec 1 $10.00",
                                  "Rent Overdue · Dec 3 $1,250.00", // the recorded amount
                                  "Lunch Overdue · Dec 8 $10.00",
                                  "Lunch Due Dec 15 $12.00", // the schedule's new amount
                                  "Phone Due Dec 18 $50.00",
                                  "Salary Expected Dec 20 $3,000.00",
                              }));
  // Row 4 is Phone, due on the 18th. An autoPay bill stays listed until its day comes; Streaming,
  // also autoPay but due on the 5th, has already dropped out.
  EXPECT_TRUE(upcoming.rows[4].autoPay);
  EXPECT_EQ(upcoming.rows[1].group, "home");
  // 10 + 1250 + 10 + 12 + 50, overdue rows included. Salary is income and is summed separately.
  EXPECT_EQ(upcoming.goingOutText, "$1,332.00 going out");
  EXPECT_EQ(upcoming.comingInText, "$3,000.00 coming in");
  // The empty texts are filled only when there are no rows, so a non-empty title would contradict
  // the list.
  EXPECT_TRUE(upcoming.emptyTitle.empty());
}

// The month scope starts from the six rows of the home list and goes on past the week to the end
// of December.
TEST(UpcomingBills, TheMonthKeepsLaterOccurrencesAndOverdueIncomeReadsExpected) {
  std::string text(kBills);
  const UpcomingBills month = upcomingOf(Household(text), UpcomingScope::Month);
  EXPECT_EQ(month.rows.size(), 9u); // adds Lunch on the 22nd and 29th and Water on the 28th
  EXPECT_EQ(month.rows.back().date, "2026-12-29");

  // An unpaid income whose day, 2 December, has passed. Its text never says "Overdue"; the only
  // sign of lateness is the dot after "Expected", which Salary on the 20th lacks in the test
  // above.
  const Household late(
      R"({"bills": [{"id": "s", "name": "Salary", "direction": "in", "frequency": "monthly",
    "startDate": "2026-01-02", "dueDay": 2, "amount": 10, "currency": "USD", "active": true}]})");
  EXPECT_EQ(rowsOf(upcomingOf(late, UpcomingScope::Home)),
            (std::vector<std::string>{"Salary Expected · Dec 2 $10.00"}));
  // Without any outgoing row the text is empty, not a total of zero.
  EXPECT_TRUE(upcomingOf(late, UpcomingScope::Home).goingOutText.empty());

  // The detail leaves out "this week" here, since the month scope is not limited to the week.
  const UpcomingBills none = upcomingOf(Household("{}"), UpcomingScope::Month);
  EXPECT_EQ(none.emptyTitle, "All caught up 🎉");
  EXPECT_EQ(none.emptyDetail, "Nothing coming up");
}

} // namespace
} // namespace quorrel::dashboard
