// The greeting: the set by hour, the text by day of the year, the nickname and the date line.
#include "client/core/clock.h"
#include "client/core/dates.h"
#include "client/home/dashboard/figures/greeting.h"

#include <gtest/gtest.h>

namespace quorrel::dashboard {
namespace {

// Tests both edges of each period: morning is 5 to 11, midday 12 to 16, evening 17 to 20, and
// night runs over midnight from 21 to 4. Three periods share the sun icon, so the colour is what
// tells them apart.
TEST(Greeting, HourChoosesTheSetIconAndColour) {
  struct Case {
    int hour;
    DayPeriod period;
    std::string_view icon, colour;
  };
  for (const Case& c :
       {Case{2, DayPeriod::Night, "moon", "#818cf8"}, Case{4, DayPeriod::Night, "moon", "#818cf8"},
        Case{5, DayPeriod::Morning, "sun", "#f59e0b"},
        Case{11, DayPeriod::Morning, "sun", "#f59e0b"},
        Case{12, DayPeriod::Midday, "sun", "#eab308"},
        Case{16, DayPeriod::Midday, "sun", "#eab308"},
        Case{17, DayPeriod::Evening, "sun", "#f97316"},
        Case{20, DayPeriod::Evening, "sun", "#f97316"},
        Case{21, DayPeriod::Night, "moon", "#818cf8"},
        Case{23, DayPeriod::Night, "moon", "#818cf8"}}) {
    const Greeting greeting = greetingFor({"2026-03-10", c.hour}, "", "en-US");
    EXPECT_EQ(greeting.period, c.period) << c.hour;
    EXPECT_EQ(greeting.icon, c.icon) << c.hour;
    EXPECT_EQ(greeting.colour, c.colour) << c.hour;
  }
}

TEST(Greeting, TheLocalHourComesFromTheClockAndItsOffset) {
  // 00:30 UTC is 02:30 at +02:00: the night set, on the local date.
  const PinnedClock clock = *pinnedClockFromText("2027-01-01T02:30:00+02:00");
  // Date and hour are taken together after the offset is applied, so they describe the same local
  // moment.
  const LocalMoment now = localMoment(clock);
  EXPECT_EQ(now.today, "2027-01-01");
  EXPECT_EQ(now.hour, 2);
  const Greeting greeting = greetingFor(now, "", "en-US");
  EXPECT_EQ(greeting.icon, "moon");
  EXPECT_EQ(greeting.text, "Night owl finances"); // index 1 on 1 January

  // 05:00 at −07:00 is 12:00 UTC, which would read as midday; morning proves that the local hour
  // is used.
  const LocalMoment early = localMoment(*pinnedClockFromText("2026-06-30T05:00:00-07:00"));
  EXPECT_EQ(early.today, "2026-06-30");
  EXPECT_EQ(greetingFor(early, "", "en-US").period, DayPeriod::Morning);
}

// The index is the day of the year, counted from 1, modulo 16. So 1 January gives 1, and 0 first
// comes up on 16 January.
TEST(Greeting, DayOfTheYearChoosesTheTextAndRepeatsEverySixteenDays) {
  EXPECT_EQ(greetingIndex("2026-01-01"), 1);
  EXPECT_EQ(greetingIndex("2026-01-16"), 0);
  EXPECT_EQ(greetingIndex("2026-01-17"), 1);
  // 366 mod 16 is 14; a count that missed 29 February would give 365 mod 16 = 13.
  EXPECT_EQ(greetingIndex("2024-12-31"), 366 % 16); // a leap year's last day
  EXPECT_EQ(greetingFor({"2026-01-16", 9}, "", "en-US").text, "Great morning for a cup of coffee");
  EXPECT_EQ(greetingFor({"2026-01-01", 9}, "", "en-US").text, "Don't forget to brush your teeth!");
  // Within a year: the count starts again after the last day of the previous one.
  for (const char* date : {"2026-02-03", "2026-07-19", "2026-11-30"})
    EXPECT_EQ(greetingFor({date, 14}, "", "en-US").text,
              greetingFor({addDays(date, 16), 14}, "", "en-US").text)
        << date;
}

TEST(Greeting, NicknameFollowsTheTextAndTheDateLineIsInTheLocale) {
  const Greeting greeting = greetingFor({"2026-12-15", 18}, "Sam", "en-US");
  // 15 December 2026 is day 349, and 349 − 21 × 16 = 13. The expected text is read from the set
  // itself, so rewording a greeting does not break this.
  EXPECT_EQ(greeting.text, std::string(greetingSet(DayPeriod::Evening)[349 % 16]) + ", Sam");
  EXPECT_EQ(greeting.dateLine, "Tuesday, December 15");
  EXPECT_EQ(greetingFor({"2026-12-15", 18}, "", "de-DE").dateLine, "Dienstag, 15. Dezember");
  // A locale name that cannot be used falls back to the English line instead of failing.
  EXPECT_EQ(greetingFor({"2026-12-15", 18}, "", "not a locale!").dateLine, "Tuesday, December 15");
}

} // namespace
} // namespace quorrel::dashboard
