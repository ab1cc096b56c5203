// The display state: stored forms and defaults, listeners, masking, the month shown and sheets.
#include "client/core/clock.h"
#include "client/core/preferences/display_state.h"
#include "display_test_support.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quorrel::display {
namespace {

class DisplayStateTest : public testing::DisplayStorageTest {
protected:
  // Returns an optional, so that a key that was never written differs from one holding an empty
  // string.
  std::optional<std::string> stored(std::string_view key) { return local().get(key); }
};

// The months shown start at the current month, so the clock has to be pinned before the state is
// constructed.
TEST_F(DisplayStateTest, StartsAtTheDefaultsWithNothingStored) {
  const PinnedClock pinned = *pinnedClockFromText("2026-12-15T08:30:00+02:00");
  ScopedClock scoped(pinned);
  const DisplayState state(local());
  EXPECT_EQ(state.theme(), Theme::System);
  EXPECT_EQ(state.displayCurrency(), DisplayCurrencyMode::Home);
  EXPECT_FALSE(state.sampleMode());
  EXPECT_FALSE(state.maskAmounts());
  EXPECT_FALSE(state.calendarRailOpen());
  EXPECT_EQ(state.masking(), Masking::Off);
  EXPECT_EQ(state.selectedMonth(), "2026-12");
  EXPECT_EQ(state.calendarMonth(), "2026-12");
  EXPECT_EQ(state.device().deviceClass, DeviceClass::Desktop);
}

TEST_F(DisplayStateTest, StoresEachPreferenceOnlyAwayFromItsDefault) {
  DisplayState state(local());
  state.setTheme(Theme::Dark);
  state.setDisplayCurrency(DisplayCurrencyMode::Foreign);
  state.setSampleMode(true);
  state.setMaskAmounts(true);
  state.setCalendarRailOpen(true);
  EXPECT_EQ(stored("quorrel-theme"), "dark");
  EXPECT_EQ(stored("finance-display-currency"), "foreign");
  EXPECT_EQ(stored("finance-sample-mode"), "true");
  EXPECT_EQ(stored("quorrel-mask-amounts"), "true");
  EXPECT_EQ(stored("quorrel-calendar-rail"), "true");

  // A second state over the same storage plays the part of a restart: it can know the choices only
  // from what the first one wrote.
  const DisplayState restarted(local());
  EXPECT_EQ(restarted.theme(), Theme::Dark);
  EXPECT_EQ(restarted.displayCurrency(), DisplayCurrencyMode::Foreign);
  EXPECT_TRUE(restarted.sampleMode());
  EXPECT_TRUE(restarted.maskAmounts());
  EXPECT_TRUE(restarted.calendarRailOpen());

  // Light is not the default and is therefore stored under its own name; only System clears the
  // key.
  state.setTheme(Theme::Light);
  EXPECT_EQ(stored("quorrel-theme"), "light");
  state.setTheme(Theme::System);
  state.setDisplayCurrency(DisplayCurrencyMode::Home);
  state.setSampleMode(false);
  state.toggleMaskAmounts();
  state.setCalendarRailOpen(false);
  // No keys at all remain, which shows that going back to a default removes the entry instead of
  // writing "false" or "home".
  EXPECT_EQ(local().keys(), std::vector<std::string>{});
  EXPECT_FALSE(state.maskAmounts());
}

// Values must match exactly, including case. "Dark", "1" and "TRUE" are not forms the setters
// write, so they count as nothing stored and the defaults apply.
TEST_F(DisplayStateTest, ReadsOnlyTheStoredFormsItWrites) {
  local().set("quorrel-theme", "Dark");
  local().set("finance-display-currency", "home");
  local().set("finance-sample-mode", "1");
  local().set("quorrel-mask-amounts", "TRUE");
  const DisplayState state(local());
  EXPECT_EQ(state.theme(), Theme::System);
  EXPECT_EQ(state.displayCurrency(), DisplayCurrencyMode::Home);
  EXPECT_FALSE(state.sampleMode());
  EXPECT_FALSE(state.maskAmounts());
}

TEST(ThemeTest, AttributeOfTheRootElement) {
  EXPECT_EQ(themeAttribute(Theme::Light), "light");
  EXPECT_EQ(themeAttribute(Theme::Dark), "dark");
  // System has no attribute value, so a caller must handle the empty case separately from the two
  // named themes.
  EXPECT_EQ(themeAttribute(Theme::System), std::nullopt);
}

// Of the seven setter calls before the check, four notify. The repeated mask, the theme that is
// already System and the month "2027-13" change nothing and stay silent. The refused month also
// returns false and leaves "2027-01" in place.
TEST_F(DisplayStateTest, ListenersHearChangesOnly) {
  DisplayState state(local());
  std::vector<DisplayMember> heard;
  const auto id = state.addListener([&](DisplayMember member) { heard.push_back(member); });
  // A listener that throws must neither let its exception escape the setter nor keep the recording
  // listener from hearing later changes.
  state.addListener([](DisplayMember) { throw std::runtime_error("a failing view"); });
  state.setMaskAmounts(true);
  state.setMaskAmounts(true);
  state.setLockMasksAmounts(true);
  state.setTheme(Theme::System);
  EXPECT_TRUE(state.setSelectedMonth("2027-01"));
  EXPECT_FALSE(state.setSelectedMonth("2027-13"));
  // A width of 700 gives Tablet, which differs from the initial Desktop and so counts as a change.
  state.setDevice({deviceClassForWidth(700), Motion::Reduced});
  EXPECT_EQ(heard, (std::vector{DisplayMember::MaskAmounts, DisplayMember::LockMasksAmounts,
                                DisplayMember::SelectedMonth, DisplayMember::Device}));
  EXPECT_EQ(state.selectedMonth(), "2027-01");
  EXPECT_EQ(state.device().deviceClass, DeviceClass::Tablet);

  state.removeListener(id);
  state.setSampleMode(true);
  EXPECT_EQ(heard.size(), 4u);
}

// The lock's masking is held apart from the user's choice and never written to storage, so
// unlocking cannot alter a stored preference. After the lock is lifted the choice is still off,
// and the toggle turns it on.
TEST_F(DisplayStateTest, EitherTheChoiceOrTheAppLockMasksAmounts) {
  DisplayState state(local());
  state.setLockMasksAmounts(true);
  EXPECT_EQ(state.masking(), Masking::On);
  EXPECT_FALSE(local().get("quorrel-mask-amounts").has_value());
  state.setLockMasksAmounts(false);
  state.toggleMaskAmounts();
  EXPECT_EQ(state.masking(), Masking::On);
}

TEST_F(DisplayStateTest, SheetsRecordTheirActivity) {
  DisplayState state(local());
  std::vector<std::string> events;
  // The arguments are views, so they are copied into strings to be kept beyond the call.
  state.setActivityRecorder([&](std::string_view code, std::string_view sheet) {
    events.push_back(std::string(code) + " " + std::string(sheet));
  });
  state.openSheet("transaction", SheetKind::Form);
  // Opening a sheet that is already open records nothing, and neither does the second closing of
  // "digest" below.
  state.openSheet("transaction", SheetKind::Form);
  state.openSheet("digest", SheetKind::Modal);
  EXPECT_TRUE(state.isSheetOpen("transaction"));
  state.closeSheet("transaction");
  state.closeSheet("digest");
  state.closeSheet("digest");
  state.openSheet("bill", SheetKind::Form);
  // A form closed as saved records no closing event, whereas "transaction", closed without a
  // reason, counts as cancelled. A modal has its own code, "modal-close".
  state.closeSheet("bill", SheetClosing::Saved);
  EXPECT_FALSE(state.isSheetOpen("transaction"));
  EXPECT_EQ(events, (std::vector<std::string>{"form-open transaction", "modal-open digest",
                                              "form-cancel transaction", "modal-close digest",
                                              "form-open bill"}));
}

// Storage breaks after "dark" is written but before the state reads it, so the theme starts at its
// default. The setters still take effect in memory, even though nothing can be stored.
TEST_F(DisplayStateTest, AFailingStorageLeavesTheChoicesForThisRun) {
  local().set("quorrel-theme", "dark");
  breakLocalStorage();
  DisplayState state(local());
  EXPECT_EQ(state.theme(), Theme::System);
  state.setMaskAmounts(true);
  state.setTheme(Theme::Light);
  EXPECT_EQ(state.masking(), Masking::On);
  EXPECT_EQ(state.theme(), Theme::Light);
}

// Each breakpoint is tested on both sides: 640 is the first tablet width and 1024 the first
// desktop width.
TEST(DeviceClassTest, WidthBreakpoints) {
  EXPECT_EQ(deviceClassForWidth(639), DeviceClass::Phone);
  EXPECT_EQ(deviceClassForWidth(640), DeviceClass::Tablet);
  EXPECT_EQ(deviceClassForWidth(1023), DeviceClass::Tablet);
  EXPECT_EQ(deviceClassForWidth(1024), DeviceClass::Desktop);
}

} // namespace
} // namespace quorrel::display
