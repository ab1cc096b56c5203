// Dates, months, timestamps and the pinned clock.
#include "client/core/clock.h"
#include "client/core/dates.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Checks date text, calendar arithmetic, UTC timestamps and clocks pinned from text, with values
// at the edges: leap days, year ends, the epoch and offsets that move the date. A pinned clock
// holds an instant together with an offset, so one clock can give a UTC timestamp and a local date
// that are a day apart.
TEST(Dates, OnlyRealCalendarDatesAreValid) {
  // A century year is a leap year only when 400 divides it, so 2000 passes and 1900 fails.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"2024-02-29", true},  {"2023-02-29", false}, {"2023-02-30", false}, {"2023-13-01", false},
      {"2023-00-10", false}, {"2023-04-31", false}, {"2023-4-01", false},  {"2023-04-01 ", false},
      {"2000-02-29", true},  {"1900-02-29", false}, {"", false},           {"abcd-ef-gh", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isValidDate(c.text), c.valid) << c.text;
  EXPECT_TRUE(isValidMonth("2026-12"));
  EXPECT_FALSE(isValidMonth("2026-13"));
}

TEST(Dates, Arithmetic) {
  EXPECT_EQ(addDays("2024-02-28", 1), "2024-02-29");
  EXPECT_EQ(addDays("2024-03-01", -1), "2024-02-29");
  EXPECT_EQ(addDays("1969-12-31", 1), "1970-01-01");
  EXPECT_EQ(daysBetween("2025-12-25", "2026-01-05"), 11);
  EXPECT_EQ(dayOfWeek("2026-12-15"), 2); // a Tuesday
  EXPECT_EQ(addMonthsToMonth("2026-12", 1), "2027-01");
  // One month back is December 2025, and twelve more give December 2024.
  EXPECT_EQ(addMonthsToMonth("2026-01", -13), "2024-12");
  EXPECT_EQ(addMonthsClamped("2024-01-31", 1), "2024-02-29");
  EXPECT_EQ(monthOf("2026-12-15"), "2026-12");
}

TEST(Dates, TimestampsAsToIsoString) {
  EXPECT_EQ(isoTimestamp(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(isoTimestamp(1797228349123), "2026-12-14T06:05:49.123Z");
  // One millisecond before the epoch must round down to the previous second, leaving 999 and not a
  // negative fraction.
  EXPECT_EQ(isoTimestamp(-1), "1969-12-31T23:59:59.999Z");
}

TEST(Dates, PinnedClockGivesLocalDateOfItsOffset) {
  auto late = pinnedClockFromText("2026-03-31T23:30:00-05:00");
  ASSERT_TRUE(late);
  EXPECT_EQ(localToday(*late), "2026-03-31");
  // 23:30 at five hours behind UTC is 04:30 on the next day.
  EXPECT_EQ(isoTimestamp(late->nowMilliseconds()), "2026-04-01T04:30:00.000Z");
  auto east = pinnedClockFromText("2026-04-01T00:15:00.250+0530");
  ASSERT_TRUE(east);
  // 00:15 less five and a half hours is 18:45 on the day before.
  EXPECT_EQ(isoTimestamp(east->nowMilliseconds()), "2026-03-31T18:45:00.250Z");
  EXPECT_EQ(localToday(*east), "2026-04-01");

  // From here the calls without a clock argument answer from this clock.
  ScopedClock pinned(*late);
  EXPECT_EQ(localToday(), "2026-03-31");
  EXPECT_EQ(nowTimestamp(), "2026-04-01T04:30:00.000Z");
}

TEST(Dates, TimestampsWithoutOffsetOrOutOfRangeAreRefused) {
  for (const char* text : {"2026-03-31T23:30:00", "2026-03-31", "2026-03-31T24:00:00Z",
                           "2026-02-30T10:00:00Z", "2026-03-31T10:00:00+25:00"})
    EXPECT_FALSE(parseTimestampWithOffset(text)) << text;
}

} // namespace
} // namespace quorrel
