// Occurrence dates of one-time and recurring bills, and the business days dividend bills fall on.
#include "client/core/bills/business_days.h"
#include "client/core/bills/occurrences.h"
#include "client/core/dates.h"

#include <gtest/gtest.h>

namespace quorrel::bills {
namespace {

using Dates = std::vector<std::string>;

// Dates are counted from the start, not from the previous date, so a short month does not pull
// later ones down: 31 January gives 29 February and then 31 March again. A quarterly bill from 30
// November likewise passes 28 February and returns to 30 May.
TEST(Occurrences, Table) {
  const struct {
    const char* name;
    const char* bill;
    // Both ends of the window are included: the weekly bill starting on 1 December is listed on
    // `from` itself, and 30 April is kept where it is `to`.
    const char* from;
    // A dividend is moved to a business day before the window is applied. 4 July 2026 is a
    // Saturday, so it moves to the 6th and misses a window ending on the 5th; 31 January 2026,
    // also a Saturday, moves to 2 February and enters one starting on the 1st.
    const char* to;
    Dates dates;
  } cases[] = {
      {"month ends carried from the start",
       R"({"frequency":"monthly","startDate":"2024-01-31"})",
       "2024-01-01",
       "2024-04-30",
       {"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30"}},
      {"a missing frequency is monthly",
       R"({"startDate":"2024-01-31"})",
       "2024-05-01",
       "2024-06-30",
       {"2024-05-31", "2024-06-30"}},
      {"weekly stops at its end date",
       R"({"frequency":"weekly","startDate":"2026-11-02","endDate":"2026-11-20"})",
       "2026-11-05",
       "2026-12-31",
       {"2026-11-09", "2026-11-16"}},
      {"weekly has five in a 31-day month",
       R"({"frequency":"weekly","startDate":"2026-12-01"})",
       "2026-12-01",
       "2026-12-31",
       {"2026-12-01", "2026-12-08", "2026-12-15", "2026-12-22", "2026-12-29"}},
      {"biweekly before its start",
       R"({"frequency":"biweekly","startDate":"2026-12-01"})",
       "2026-11-01",
       "2026-12-29",
       {"2026-12-01", "2026-12-15", "2026-12-29"}},
      {"quarterly clamps each target month",
       R"({"frequency":"quarterly","startDate":"2025-11-30"})",
       "2026-01-01",
       "2026-12-31",
       {"2026-02-28", "2026-05-30", "2026-08-30", "2026-11-30"}},
      {"semiannual",
       R"({"frequency":"semiannual","startDate":"2025-08-31"})",
       "2026-01-01",
       "2026-12-31",
       {"2026-02-28", "2026-08-31"}},
      {"yearly on 29 February",
       R"({"frequency":"yearly","startDate":"2024-02-29"})",
       "2025-01-01",
       "2028-12-31",
       {"2025-02-28", "2026-02-28", "2027-02-28", "2028-02-29"}},
      {"due day without a start",
       R"({"dueDay":31})",
       "2026-01-15",
       "2026-03-30",
       {"2026-01-31", "2026-02-28"}},
      {"one-time inside",
       R"({"recurring":false,"dueDate":"2026-03-03"})",
       "2026-03-01",
       "2026-03-31",
       {"2026-03-03"}},
      {"one-time outside",
       R"({"recurring":false,"dueDate":"2026-04-03"})",
       "2026-03-01",
       "2026-03-31",
       {}},
      {"empty range", R"({"dueDay":1})", "2026-03-31", "2026-03-01", {}},
      {"end date before the window",
       R"({"frequency":"monthly","startDate":"2025-01-10","endDate":"2025-12-10"})",
       "2026-01-01",
       "2026-12-31",
       {}},
      {"end date on an occurrence keeps it",
       R"({"frequency":"monthly","startDate":"2026-01-10","endDate":"2026-03-10"})",
       "2026-01-01",
       "2026-12-31",
       {"2026-01-10", "2026-02-10", "2026-03-10"}},
      {"dividend moved off New Year and a Sunday",
       R"({"holdingId":"h1","frequency":"monthly","startDate":"2026-01-01"})",
       "2026-01-01",
       "2026-02-28",
       {"2026-01-02", "2026-02-02"}},
      {"dividend moved past the window is dropped",
       R"({"holdingId":"h1","frequency":"yearly","startDate":"2025-07-04"})",
       "2026-01-01",
       "2026-07-05",
       {}},
      {"dividend moved into the window from before it",
       R"({"holdingId":"h1","frequency":"monthly","startDate":"2026-01-31"})",
       "2026-02-01",
       "2026-02-28",
       {"2026-02-02"}},
  };
  for (const auto& test : cases)
    EXPECT_EQ(occurrences(json::parse(test.bill), test.from, test.to), test.dates) << test.name;
}

// Steps are skipped up to the range, never miscounted: a bill started decades ago gives the same
// dates as stepping from its start one by one.
TEST(Occurrences, LongRunningBillsMatchSteppingFromTheStart) {
  const struct {
    const char* frequency;
    // Zero marks a frequency counted in months; the loop below picks addDays or addMonthsClamped
    // by this field.
    int days;
    int months;
  } frequencies[] = {{"weekly", 7, 0},    {"biweekly", 14, 0},  {"monthly", 0, 1},
                     {"quarterly", 0, 3}, {"semiannual", 0, 6}, {"yearly", 0, 12}};
  // The second fragment adds a holdingId, which makes the bill a dividend, so each frequency is
  // checked with and without the move to business days. It brings its own leading comma because it
  // is pasted into the JSON as it stands.
  for (const char* holding : {"", R"(,"holdingId":"h")"})
    for (const auto& frequency : frequencies) {
      const std::string text = std::string(R"({"startDate":"1991-03-31","frequency":")") +
                               frequency.frequency + "\"" + holding + "}";
      const json::Document bill = json::parse(text);
      Dates stepped;
      // The loop has no condition and ends at the break, which is reached because each frequency
      // has a step above zero. The index is multiplied from the start date, so a clamped month
      // does not affect the next.
      for (int index = 0;; ++index) {
        const std::string candidate =
            frequency.days ? addDays("1991-03-31", index * frequency.days)
                           : addMonthsClamped("1991-03-31", index * frequency.months);
        // Dates written year-month-day at a fixed width compare as text in calendar order. Testing
        // the unmoved date is enough to stop, because a business-day move goes forward and later
        // candidates lie further on.
        if (candidate > "2026-12-31") break;
        const std::string date = *holding ? nextBusinessDay(candidate) : candidate;
        // The moved date is what must lie in the window: 31 May 2026 is a Sunday, so that monthly
        // dividend becomes 1 June and belongs to the result.
        if (date >= "2026-06-01" && date <= "2026-12-31") stepped.push_back(date);
      }
      EXPECT_EQ(occurrences(bill, "2026-06-01", "2026-12-31"), stepped) << text;
    }
}

TEST(Occurrences, InMonthAndStillLive) {
  EXPECT_EQ(occurrencesInMonth(json::parse(R"({"dueDay":30})"), "2026-02"), Dates{"2026-02-28"});
  EXPECT_EQ(occurrencesInMonth(json::parse(R"({"dueDay":30})"), "2026-13"), Dates{});
  const struct {
    const char* bill;
    const char* date;
    // True while an occurrence is left on or after the date. With an end on 20 March the last one
    // is 10 March, since 10 April is past the end, so 11 March already gives false. A one-time
    // bill with no due date stays live.
    bool live;
  } cases[] = {
      {R"({"recurring":false,"dueDate":"2026-03-03"})", "2026-03-03", true},
      {R"({"recurring":false,"dueDate":"2026-03-03"})", "2026-03-04", false},
      {R"({"recurring":false})", "2026-03-04", true},
      {R"({"startDate":"2026-01-10","endDate":"2026-03-10"})", "2026-03-10", true},
      {R"({"startDate":"2026-01-10","endDate":"2026-03-10"})", "2026-03-11", false},
      // The end falls between two occurrences: nothing is left after the last one.
      {R"({"startDate":"2026-01-10","endDate":"2026-03-20"})", "2026-03-11", false},
      {R"({"startDate":"2026-01-10"})", "2099-01-01", true},
  };
  for (const auto& test : cases)
    EXPECT_EQ(stillLive(json::parse(test.bill), test.date), test.live)
        << test.bill << " " << test.date;
}

// A business day is returned unchanged; otherwise the move goes on until it lands on one. Saturday
// 14 February 2026 passes Sunday and the holiday on Monday the 16th to reach Tuesday the 17th. A
// holiday on a Sunday also takes the Monday, while one on a Saturday leaves Monday open.
TEST(BusinessDays, WeekendsAndHolidaysMoveOn) {
  const struct {
    const char* date;
    const char* business;
  } days[] = {
      {"2026-12-16", "2026-12-16"}, // a Wednesday
      {"2026-07-04", "2026-07-06"}, // Independence Day on a Saturday stays there
      {"2026-12-25", "2026-12-28"}, // Christmas on a Friday
      {"2027-07-04", "2027-07-06"}, // on a Sunday: observed Monday, so Tuesday
      {"2026-05-25", "2026-05-26"}, // last Monday of May
      {"2026-11-26", "2026-11-27"}, // fourth Thursday of November
      {"2026-01-19", "2026-01-20"}, // third Monday of January
      {"2026-02-14", "2026-02-17"}, // Saturday before the third Monday of February
      {"2026-06-19", "2026-06-22"}, // 19 June on a Friday
      {"2026-11-11", "2026-11-12"}, {"2026-09-07", "2026-09-08"}, // first Monday of September
      {"2026-10-12", "2026-10-13"},                               // second Monday of October
  };
  for (const auto& day : days)
    EXPECT_EQ(nextBusinessDay(std::string_view(day.date)), day.business) << day.date;
}

} // namespace
} // namespace quorrel::bills
