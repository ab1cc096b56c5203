// Bill occurrences and the business days dividend bills fall on.
#include "client/core/operations/accounts/bill_occurrences.h"

#include <gtest/gtest.h>

namespace quorrel::operations::accounts {
namespace {

using Dates = std::vector<std::string>;

// Parses the bill JSON so that each case fits in one expectation. Both ends of the window count:
// the first case below keeps 2026-04-30, its last day.
Dates occurrences(const char* bill, const char* from, const char* to) {
  return billOccurrences(json::parse(bill), from, to);
}

TEST(BillOccurrences, StepFromTheStartOrFallOnTheDueDay) {
  // Months are counted from the start date, not from the previous result. January 31 is cut to
  // February 28, yet March goes back to 31; stepping on from the 28th would lose the month end for
  // good.
  EXPECT_EQ(occurrences(R"({"frequency":"monthly","startDate":"2026-01-31"})", "2026-01-01",
                        "2026-04-30"),
            (Dates{"2026-01-31", "2026-02-28", "2026-03-31", "2026-04-30"}));
  // The start on November 2 lies before the window, so the first hit is the 9th. The 23rd would be
  // next, but the bill ends on the 20th.
  EXPECT_EQ(occurrences(R"({"frequency":"weekly","startDate":"2026-11-02","endDate":"2026-11-20"})",
                        "2026-11-05", "2026-12-31"),
            (Dates{"2026-11-09", "2026-11-16"}));
  EXPECT_EQ(occurrences(R"({"frequency":"biweekly","startDate":"2026-12-01"})", "2026-11-01",
                        "2026-12-29"),
            (Dates{"2026-12-01", "2026-12-15", "2026-12-29"}));
  EXPECT_EQ(occurrences(R"({"frequency":"quarterly","startDate":"2025-11-30"})", "2026-01-01",
                        "2026-12-31"),
            (Dates{"2026-02-28", "2026-05-30", "2026-08-30", "2026-11-30"}));
  // With no frequency, the bill falls on its due day each month, cut to the month's length. March
  // 31 is left out because the window closes on the 30th.
  EXPECT_EQ(occurrences(R"({"dueDay":31})", "2026-01-15", "2026-03-30"),
            (Dates{"2026-01-31", "2026-02-28"}));
  EXPECT_EQ(
      occurrences(R"({"recurring":false,"dueDate":"2026-03-03"})", "2026-03-01", "2026-03-31"),
      (Dates{"2026-03-03"}));
  EXPECT_EQ(
      occurrences(R"({"recurring":false,"dueDate":"2026-04-03"})", "2026-03-01", "2026-03-31"),
      Dates{});
  EXPECT_EQ(occurrences(R"({"dueDay":1})", "2026-03-31", "2026-03-01"), Dates{});
}

TEST(BillOccurrences, DividendBillsMoveToTheNextBusinessDay) {
  // January 1 is a holiday and moves to Friday the 2nd; February 1 is a Sunday and moves to Monday
  // the 2nd.
  EXPECT_EQ(occurrences(R"({"holdingId":"h1","frequency":"monthly","startDate":"2026-01-01"})",
                        "2026-01-01", "2026-02-28"),
            (Dates{"2026-01-02", "2026-02-02"}));
  // The stop test uses the date before it moved; a moved date past the window is dropped.
  EXPECT_EQ(occurrences(R"({"holdingId":"h1","frequency":"yearly","startDate":"2025-07-04"})",
                        "2026-01-01", "2026-07-05"),
            Dates{});
  // Weekends and holidays chain. February 14, 2026 is a Saturday and the Monday after it is
  // Presidents' Day, so the result is Tuesday the 17th. July 4, 2027 is a Sunday observed on
  // Monday, which gives the 6th. November 11 counts as a holiday too.
  const struct {
    const char* date;
    const char* business;
  } days[] = {
      {"2026-12-16", "2026-12-16"}, {"2026-05-25", "2026-05-26"}, {"2026-07-04", "2026-07-06"},
      {"2027-07-04", "2027-07-06"}, {"2026-11-26", "2026-11-27"}, {"2026-12-25", "2026-12-28"},
      {"2026-01-19", "2026-01-20"}, {"2026-02-14", "2026-02-17"}, {"2026-06-19", "2026-06-22"},
      {"2026-11-11", "2026-11-12"},
  };
  for (const auto& day : days)
    EXPECT_EQ(nextBusinessDay(day.date), day.business) << day.date;
}

} // namespace
} // namespace quorrel::operations::accounts
