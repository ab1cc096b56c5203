// The device's display state: stored display preferences and what the pages share while running.
#pragma once

#include "client/core/preferences/amount_masking.h"
#include "client/core/preferences/device_class.h"
#include "client/core/preferences/display_currency_mode.h"
#include "client/core/storage/local_storage.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorrel::display {

// Each preference is stored only while it differs from its default.
inline constexpr std::string_view kThemeKey = "quorrel-theme";                      // light, dark
inline constexpr std::string_view kDisplayCurrencyKey = "finance-display-currency"; // foreign
inline constexpr std::string_view kSampleModeKey = "finance-sample-mode";           // true
inline constexpr std::string_view kMaskAmountsKey = "quorrel-mask-amounts";         // true
inline constexpr std::string_view kCalendarRailKey = "quorrel-calendar-rail";       // true

enum class Theme { System, Light, Dark };

// The root element's `data-theme`: "light" or "dark", and no attribute for the system's theme.
std::optional<std::string_view> themeAttribute(Theme theme);

enum class DisplayMember {
  Theme,
  DisplayCurrency,
  SampleMode,
  MaskAmounts,
  CalendarRail,
  LockMasksAmounts,
  SelectedMonth,
  CalendarMonth,
  Sheets,
  Device,
};

// A dialog that shows something, or a form that edits something.
enum class SheetKind { Modal, Form };
// How a sheet went away: dismissed (a form cancelled), or closed by saving its form.
enum class SheetClosing { Dismissed, Saved };

// Used on the client's thread only.
class DisplayState {
public:
  using Listener = std::function<void(DisplayMember changed)>;
  using ListenerId = std::uint64_t;
  // Receives the activity events of kind `action` that sheets record: `modal-open`,
  // `modal-close`, `form-open` and `form-cancel`, with the sheet's name.
  using ActivityRecorder = std::function<void(std::string_view code, std::string_view sheet)>;

  // Reads the stored preferences; a storage that fails reads as holding the defaults. The month
  // shown and the calendar's month start at the current month.
  explicit DisplayState(storage::LocalStorage& storage);

  Theme theme() const { return theme_; }
  DisplayCurrencyMode displayCurrency() const { return displayCurrency_; }
  bool sampleMode() const { return sampleMode_; }
  bool maskAmounts() const { return maskAmounts_; }
  bool calendarRailOpen() const { return calendarRailOpen_; }

  // Each setter stores the preference in its stored form (or removes it at its default) and
  // tells the listeners when the value changed. A write that fails leaves the value set for this
  // run.
  void setTheme(Theme theme);
  void setDisplayCurrency(DisplayCurrencyMode mode);
  void setSampleMode(bool on);
  void setMaskAmounts(bool on);
  void toggleMaskAmounts() { setMaskAmounts(!maskAmounts_); }
  void setCalendarRailOpen(bool open);

  // Set while the app lock covers the screen.
  bool lockMasksAmounts() const { return lockMasksAmounts_; }
  void setLockMasksAmounts(bool on);
  // Money is hidden while either the person or the app lock asks for it.
  Masking masking() const { return maskAmounts_ || lockMasksAmounts_ ? Masking::On : Masking::Off; }

  // YYYY-MM. A text that is not a month is refused (false) and changes nothing.
  const std::string& selectedMonth() const { return selectedMonth_; }
  bool setSelectedMonth(std::string_view month);
  const std::string& calendarMonth() const { return calendarMonth_; }
  bool setCalendarMonth(std::string_view month);

  bool isSheetOpen(std::string_view sheet) const { return openSheets_.contains(sheet); }
  // Opening a sheet that is open, or closing one that is not, does nothing.
  void openSheet(std::string_view sheet, SheetKind kind);
  void closeSheet(std::string_view sheet, SheetClosing closing = SheetClosing::Dismissed);
  void setActivityRecorder(ActivityRecorder recorder) { recorder_ = std::move(recorder); }

  const DeviceProfile& device() const { return device_; }
  void setDevice(DeviceProfile device);

  // A listener that throws is ignored; the others are still called. Listeners may add or remove
  // listeners while being called; one removed then still hears the change under way.
  ListenerId addListener(Listener listener);
  void removeListener(ListenerId id);

private:
  void store(std::string_view key, std::optional<std::string_view> value);
  void notify(DisplayMember changed);
  void record(std::string_view code, std::string_view sheet);

  storage::LocalStorage& storage_;
  Theme theme_ = Theme::System;
  DisplayCurrencyMode displayCurrency_ = DisplayCurrencyMode::Home;
  bool sampleMode_ = false;
  bool maskAmounts_ = false;
  bool calendarRailOpen_ = false;
  bool lockMasksAmounts_ = false;
  std::string selectedMonth_;
  std::string calendarMonth_;
  std::map<std::string, SheetKind, std::less<>> openSheets_;
  DeviceProfile device_;
  ActivityRecorder recorder_;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextListenerId_ = 1;
};

} // namespace quorrel::display
