// The open-time decisions: set-up completed by data, the foreign currency by use, the day's visit.
#include "client/core/routes/open_effects.h"
#include "household_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::routes {
namespace {

using testing::household;

TEST(ActiveDayTest, StreakGrowsOnlyOnConsecutiveDays) {
  // An empty gap means there was no usable last day; it still yields a visit, with a streak of 1.
  struct Case {
    std::string_view settings;
    std::optional<std::int64_t> gap;
    std::int64_t streak;
  };
  // A gap of exactly 1 adds one to the whole part of the stored streak, so 6.7 gives 7. A missing
  // or negative streak counts as 0 and gives 1. Any other gap restarts at 1, including 365 days,
  // where day and month match but the year does not. A last day that is not a date is treated like
  // a missing one.
  const std::vector<Case> cases = {
      {R"({"lastActiveOn":"2026-12-14","loginStreak":1})", 1, 2},
      {R"({"lastActiveOn":"2026-12-14","loginStreak":6.7})", 1, 7},
      {R"({"lastActiveOn":"2026-12-14"})", 1, 1},
      {R"({"lastActiveOn":"2026-12-14","loginStreak":-3})", 1, 1},
      {R"({"lastActiveOn":"2026-12-13","loginStreak":5})", 2, 1},
      {R"({"lastActiveOn":"2025-12-15","loginStreak":5})", 365, 1},
      {R"({"loginStreak":5})", std::nullopt, 1},
      {R"({"lastActiveOn":"yesterday","loginStreak":5})", std::nullopt, 1},
  };
  for (const Case& visit : cases) {
    const std::optional<ActiveDay> day = activeDay(json::parse(visit.settings), "2026-12-15");
    // An assertion that stops the test, because the next lines dereference the result.
    ASSERT_TRUE(day) << visit.settings;
    EXPECT_EQ(day->gapDays, visit.gap) << visit.settings;
    EXPECT_EQ(day->loginStreak, visit.streak) << visit.settings;
  }
  // The patch carries the new day and the streak but not the gap, which is for the caller alone.
  EXPECT_EQ(json::stringify(activeDay(json::parse("{}"), "2026-12-15")->patch()),
            R"({"lastActiveOn":"2026-12-15","loginStreak":1})");
}

TEST(ActiveDayTest, NothingOnTheSameDayOrWhenTheClockWentBack) {
  EXPECT_FALSE(activeDay(json::parse(R"({"lastActiveOn":"2026-12-15"})"), "2026-12-15"));
  // A last day later than today gives no visit, so the stored date is not moved back when the
  // clock is.
  EXPECT_FALSE(activeDay(json::parse(R"({"lastActiveOn":"2026-12-16"})"), "2026-12-15"));
}

TEST(ActiveDayTest, CountsAfterSetUpOutsidePublicAndWizardRoutes) {
  // The fixture puts settings over the empty household as one whole member, so homeCurrency is
  // given again beside the flag under test.
  const auto setUp = household(R"({"settings":{"homeCurrency":"USD","setupComplete":true}})");
  EXPECT_TRUE(countsAsActiveDay("/", setUp));
  EXPECT_TRUE(countsAsActiveDay("/calendar?month=2026-12", setUp));
  EXPECT_FALSE(countsAsActiveDay("/privacy", setUp));
  EXPECT_FALSE(countsAsActiveDay("/welcome/personal", setUp));
  // An empty household is still in the wizard, so even the dashboard path does not count.
  EXPECT_FALSE(countsAsActiveDay("/", household()));
}

TEST(ForeignCurrencyByUseTest, AdoptsTheOneOtherCurrencyInUse) {
  // Cases without settings rely on the empty household's home currency, which is USD: beside it
  // EUR is adopted, and alone it yields nothing. Transactions, both sides of a transfer and
  // accounts all feed one set of currencies, so EUR in a transaction and GBP in an account make
  // two candidates, and with two none is chosen.
  const std::vector<std::pair<std::string_view, std::optional<std::string>>> cases = {
      {R"({"transactions":[{"currency":"USD"},{"currency":"EUR"}]})", "EUR"},
      {R"({"transfers":[{"currency":"USD","toCurrency":"EUR"}]})", "EUR"},
      {R"({"accounts":[{"id":"a","kind":"checking","currency":"GBP"}]})", "GBP"},
      {R"({"transactions":[{"currency":"EUR"}],"accounts":[{"currency":"GBP"}]})", std::nullopt},
      {R"({"transactions":[{"currency":"EUR"},{"currency":"GBP"},{"currency":"USD"}]})",
       std::nullopt},
      {R"({"transactions":[{"currency":"USD"}]})", std::nullopt},
      // A code outside the currency table can never be the foreign currency.
      {R"({"transactions":[{"currency":"XYZ"}]})", std::nullopt},
      // Already set: nothing changes.
      {R"({"settings":{"homeCurrency":"USD","foreignCurrency":"GBP"},)"
       R"("transactions":[{"currency":"EUR"}]})",
       std::nullopt},
      // An inactive cash account is what an earlier foreign currency left, not use.
      {R"({"accounts":[{"id":"sys-cash-EUR","kind":"cash","currency":"EUR","active":false}]})",
       std::nullopt},
      {R"({"accounts":[{"id":"sys-cash-EUR","kind":"cash","currency":"EUR","active":true}]})",
       "EUR"},
  };
  for (const auto& [members, expected] : cases)
    EXPECT_EQ(foreignCurrencyByUse(household(members)), expected) << members;
}

TEST(AutomaticCompletionTest, OnlyWhenDataExistsAndSetUpIsNotMarked) {
  // One bill is enough to count as data. The patch also marks the theme and the walkthrough, so a
  // household that skipped the wizard is not asked about them.
  const auto patch = automaticCompletionPatch(household(R"({"bills":[{"id":"b1"}]})"));
  ASSERT_TRUE(patch);
  EXPECT_EQ(json::stringify(*patch),
            R"({"setupComplete":true,"themeChosen":true,"walkthroughSeen":true})");
  EXPECT_FALSE(automaticCompletionPatch(household()));
  // The same bill with setupComplete already true gives no patch, which is what stops the write
  // from repeating at every open.
  EXPECT_FALSE(automaticCompletionPatch(household(
      R"({"bills":[{"id":"b1"}],"settings":{"homeCurrency":"USD","setupComplete":true}})")));
}

} // namespace
} // namespace quorrel::routes
