// The month's figures, the overdue and expected lists, due buckets and the upcoming list.
#include "bills_fixture.h"
#include "client/core/json_access.h"
#include "client/money/bills/figures/due_buckets.h"
#include "client/money/bills/figures/month_figures.h"
#include "client/money/bills/figures/upcoming_list.h"

#include <gtest/gtest.h>

namespace quorrel::bills {
namespace {

using testing::Household;

// December 2026 seen on the 15th. Rent's skipped occurrence adds nothing and is not overdue;
// the phone bill's paid amount replaces the scheduled one; the salary in euros counts at the
// household's default rate.
const char* const kHousehold = R"({
  "settings": {"homeCurrency": "USD", "foreignCurrency": "EUR", "defaultRate": 1.2},
  "bills": [
    {"id": "rent", "name": "Rent", "direction": "out", "startDate": "2026-01-05", "amount": 900, "currency": "USD"},
    {"id": "phone", "name": "Phone", "direction": "out", "startDate": "2026-01-08", "amount": 40, "currency": "USD"},
    {"id": "gym", "name": "Gym", "direction": "out", "frequency": "weekly", "startDate": "2026-12-01", "amount": 10, "currency": "USD"},
    {"id": "salary", "name": "Salary", "direction": "in", "startDate": "2026-01-10", "amount": 1000, "currency": "EUR"},
    {"id": "power", "name": "Power", "direction": "out", "startDate": "2026-01-03", "amount": 60, "currency": "USD", "estimate": true},
    {"id": "gone", "name": "Gone", "direction": "out", "startDate": "2026-01-03", "amount": 999, "currency": "USD", "active": false}],
  "billPayments": [
    {"billId": "rent", "occurrenceDate": "2026-12-05", "paid": false, "skipped": true},
    {"billId": "phone", "occurrenceDate": "2026-12-08", "paid": true, "amount": 45.5},
    {"billId": "gym", "occurrenceDate": "2026-12-01", "paid": true}]})";

// Turns each late occurrence into "id date daysLate", so one vector comparison checks which are
// listed, in what order and how late. The id is read through the occurrence's bill pointer, so the
// bill it points to must still be alive.
std::vector<std::string> billsOf(const std::vector<LateOccurrence>& late) {
  std::vector<std::string> names;
  for (const LateOccurrence& each : late)
    names.push_back(std::string(json::stringMember(*each.occurrence.bill, "id")) + " " +
                    each.occurrence.date + " " + std::to_string(each.daysLate));
  return names;
}

// Gym falls on 1, 8, 15, 22 and 29 December. The 1st is paid and the 15th is today, so the 8th is
// its one late date: 15 − 8 = 7 days. The inactive bill's 999 must stay out of the outgoing sum.
TEST(MonthFigures, SumsAndLateLists) {
  const Household household(kHousehold);
  const MonthFigures figures = monthFigures(household.list("bills"), household.list("billPayments"),
                                            household.converter, "2026-12", "2026-12-15");
  // 0 (skipped rent) + 45.5 + 5 × 10 + 60.
  EXPECT_DOUBLE_EQ(figures.goingOut, 155.5);
  // Money in counts what is scheduled, received or not: the salary due on the 10th is unpaid, yet
  // its 1000 × 1.2 = 1200 is in the sum.
  EXPECT_DOUBLE_EQ(figures.comingIn, 1200);
  // Power is an estimate: it needs attention rather than being overdue.
  EXPECT_EQ(billsOf(figures.overdue), (std::vector<std::string>{"gym 2026-12-08 7"}));
  // Late income is kept apart from late bills: the salary is 15 − 10 = 5 days late and must not
  // appear as overdue.
  EXPECT_EQ(billsOf(figures.expected), (std::vector<std::string>{"salary 2026-12-10 5"}));
}

// "2026-13" has the shape of a month but names none. The result must be empty figures with a zero
// sum, not those of January 2027.
TEST(MonthFigures, ABadMonthHasNothing) {
  const Household household(kHousehold);
  const MonthFigures figures = monthFigures(household.list("bills"), household.list("billPayments"),
                                            household.converter, "2026-13", "2026-12-15");
  EXPECT_TRUE(figures.occurrences.empty());
  EXPECT_EQ(figures.goingOut, 0);
}

TEST(DueBuckets, SortsByWhenTheyFallDue) {
  const Household household(kHousehold);
  const PaymentIndex payments(household.list("billPayments"));
  std::vector<Occurrence> list =
      occurrencesBetween(household.list("bills"), payments, json::emptyArray(),
                         {"2026-12-01", "2027-01-31", "2026-12-15"});
  const DueBuckets buckets = dueBuckets(std::move(list), "2026-12-15");
  // Keeps the bucket's own order, which is not by date: the overdue expectation has power's 3
  // December after salary's 10 December, as the bills stand in the household.
  const auto namesIn = [&](DueBucket bucket) {
    std::vector<std::string> names;
    for (const Occurrence& occurrence : buckets[bucket])
      names.push_back(std::string(json::stringMember(*occurrence.bill, "id")) + " " +
                      occurrence.date);
    return names;
  };
  // Paid and skipped ones before today are dropped.
  EXPECT_EQ(namesIn(DueBucket::Overdue),
            (std::vector<std::string>{"gym 2026-12-08", "salary 2026-12-10", "power 2026-12-03"}));
  EXPECT_EQ(namesIn(DueBucket::ThisWeek), (std::vector<std::string>{"gym 2026-12-15"}));
  EXPECT_EQ(namesIn(DueBucket::NextWeek), (std::vector<std::string>{"gym 2026-12-22"}));
  // Gym gives 29 December and 5, 12, 19 and 26 January; rent, phone, salary and power add one
  // January date each: 5 + 4 = 9.
  EXPECT_EQ(buckets[DueBucket::Later].size(), 9u);
  EXPECT_EQ(bucketName(DueBucket::ThisWeek), "this-week");
}

// Rent's 5 January is skipped, so its next date is 5 February. The list runs by date, not by bill:
// rent is declared first yet comes after auto. `once` falls on the last day of the window and
// stays, while `late` is one day further on and drops out.
TEST(UpcomingList, NextTwoMonthsStillOpen) {
  const Household household(R"({"bills": [
    {"id": "rent", "startDate": "2026-01-05", "amount": 900, "currency": "USD"},
    {"id": "auto", "startDate": "2026-01-15", "amount": 9, "currency": "USD", "autoPay": true},
    {"id": "once", "recurring": false, "dueDate": "2027-02-13", "amount": 50, "currency": "USD"},
    {"id": "late", "recurring": false, "dueDate": "2027-02-14", "amount": 50, "currency": "USD"}],
    "billPayments": [{"billId": "rent", "occurrenceDate": "2027-01-05", "skipped": true}]})");
  std::vector<std::string> listed;
  for (const Occurrence& occurrence :
       upcomingList(household.list("bills"), household.list("billPayments"), "2026-12-15"))
    listed.push_back(std::string(json::stringMember(*occurrence.bill, "id")) + " " +
                     occurrence.date);
  // Today's auto-counted one shows as paid; rent's 5 December is before today; 60 days from
  // 15 December is 13 February.
  EXPECT_EQ(listed,
            (std::vector<std::string>{"auto 2027-01-15", "rent 2027-02-05", "once 2027-02-13"}));
}

} // namespace
} // namespace quorrel::bills
