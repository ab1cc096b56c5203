// The display state over local storage, and its listeners.
#include "client/core/preferences/display_state.h"

#include "client/core/dates.h"
#include "client/core/storage/storage_error.h"

#include <algorithm>

namespace quorrel::display {
namespace {

// Keeps the display choices in memory and mirrors five of them into local storage as short
// strings, where an absent key means the default. The constructor reads them once; after that each
// of their setters writes storage first, then compares with the member and calls the listeners
// only on a real change. Months, sheets, the device and the lock's own mask live in memory alone.
// A notification names only the member that changed, so a listener reads the new value back
// through the accessors.
constexpr std::string_view kTrue = "true";

std::optional<std::string> readStored(storage::LocalStorage& storage, std::string_view key) {
  try {
    return storage.get(key);
  } catch (const storage::StorageError&) {
    return std::nullopt;
  }
}

// An empty optional equals no text, so an absent key, a failed read and an unknown word all end at
// System.
Theme themeFromStored(const std::optional<std::string>& stored) {
  if (stored == "light") return Theme::Light;
  if (stored == "dark") return Theme::Dark;
  return Theme::System;
}

std::optional<std::string_view> storedFlag(bool on) {
  return on ? std::optional(kTrue) : std::nullopt;
}

// Sets `member` and says whether it changed.
template <typename Value> bool change(Value& member, Value value) {
  // Returning before the assignment keeps repeats silent: selecting "2024-05" twice notifies once.
  if (member == value) return false;
  member = std::move(value);
  return true;
}

} // namespace

std::optional<std::string_view> themeAttribute(Theme theme) {
  switch (theme) {
  case Theme::Light:
    return "light";
  case Theme::Dark:
    return "dark";
  case Theme::System:
    break;
  }
  return std::nullopt;
}

// Members are initialised in declaration order, so selectedMonth_ must stay declared before
// calendarMonth_, which copies it. Reading the clock once also keeps the two equal when the month
// turns during start.
DisplayState::DisplayState(storage::LocalStorage& storage)
    : storage_(storage), selectedMonth_(localMonth()), calendarMonth_(selectedMonth_) {
  theme_ = themeFromStored(readStored(storage_, kThemeKey));
  displayCurrency_ = readStored(storage_, kDisplayCurrencyKey) == "foreign"
                         ? DisplayCurrencyMode::Foreign
                         : DisplayCurrencyMode::Home;
  sampleMode_ = readStored(storage_, kSampleModeKey) == kTrue;
  maskAmounts_ = readStored(storage_, kMaskAmountsKey) == kTrue;
  calendarRailOpen_ = readStored(storage_, kCalendarRailKey) == kTrue;
}

void DisplayState::store(std::string_view key, std::optional<std::string_view> value) {
  try {
    if (value)
      storage_.set(key, *value);
    else
      storage_.remove(key);
  } catch (const storage::StorageError&) {
    // The choice holds for this run; the next start reads what storage kept.
  }
}

void DisplayState::setTheme(Theme theme) {
  // themeAttribute doubles as the stored form: Dark writes "dark", while System gives no value and
  // so removes the key. Its words must stay in step with themeFromStored. The write runs even for
  // an unchanged theme, so choosing it again retries a write that failed.
  store(kThemeKey, themeAttribute(theme));
  if (change(theme_, theme)) notify(DisplayMember::Theme);
}

void DisplayState::setDisplayCurrency(DisplayCurrencyMode mode) {
  store(kDisplayCurrencyKey, mode == DisplayCurrencyMode::Foreign
                                 ? std::optional<std::string_view>("foreign")
                                 : std::nullopt);
  if (change(displayCurrency_, mode)) notify(DisplayMember::DisplayCurrency);
}

void DisplayState::setSampleMode(bool on) {
  store(kSampleModeKey, storedFlag(on));
  if (change(sampleMode_, on)) notify(DisplayMember::SampleMode);
}

void DisplayState::setMaskAmounts(bool on) {
  store(kMaskAmountsKey, storedFlag(on));
  if (change(maskAmounts_, on)) notify(DisplayMember::MaskAmounts);
}

void DisplayState::setCalendarRailOpen(bool open) {
  store(kCalendarRailKey, storedFlag(open));
  if (change(calendarRailOpen_, open)) notify(DisplayMember::CalendarRail);
}

// Held apart from maskAmounts_ and never stored, so lifting the lock brings back the person's own
// choice. Listeners are told of this flag even when masking() stays On because the person's mask
// is set.
void DisplayState::setLockMasksAmounts(bool on) {
  if (change(lockMasksAmounts_, on)) notify(DisplayMember::LockMasksAmounts);
}

bool DisplayState::setSelectedMonth(std::string_view month) {
  if (!isValidMonth(month)) return false;
  if (change(selectedMonth_, std::string(month))) notify(DisplayMember::SelectedMonth);
  return true;
}

bool DisplayState::setCalendarMonth(std::string_view month) {
  if (!isValidMonth(month)) return false;
  if (change(calendarMonth_, std::string(month))) notify(DisplayMember::CalendarMonth);
  return true;
}

void DisplayState::openSheet(std::string_view sheet, SheetKind kind) {
  // emplace leaves an existing entry alone, so opening an open sheet with another kind keeps the
  // first kind.
  if (!openSheets_.emplace(std::string(sheet), kind).second) return;
  record(kind == SheetKind::Modal ? "modal-open" : "form-open", sheet);
  notify(DisplayMember::Sheets);
}

void DisplayState::closeSheet(std::string_view sheet, SheetClosing closing) {
  auto found = openSheets_.find(sheet);
  if (found == openSheets_.end()) return;
  // Copied out because the erase below invalidates `found`.
  const SheetKind kind = found->second;
  openSheets_.erase(found);
  // A modal records its close whichever way it went; a form records only a cancel, so one closed
  // as Saved leaves no event here.
  if (kind == SheetKind::Modal)
    record("modal-close", sheet);
  else if (closing == SheetClosing::Dismissed)
    record("form-cancel", sheet);
  notify(DisplayMember::Sheets);
}

void DisplayState::setDevice(DeviceProfile device) {
  if (change(device_, device)) notify(DisplayMember::Device);
}

void DisplayState::record(std::string_view code, std::string_view sheet) {
  if (!recorder_) return;
  try {
    recorder_(code, sheet);
  } catch (...) {
    // The activity log is a record for support; a failure there must not keep a sheet shut.
  }
}

DisplayState::ListenerId DisplayState::addListener(Listener listener) {
  // Ids count up and are not handed out again, so removing with an old id cannot take away a newer
  // listener.
  const ListenerId id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void DisplayState::removeListener(ListenerId id) {
  std::erase_if(listeners_, [&](const auto& entry) { return entry.first == id; });
}

void DisplayState::notify(DisplayMember changed) {
  // A copy, so a listener may add or remove listeners.
  const auto listeners = listeners_;
  // A listener may call a setter. That inner notify runs to its end before this loop goes on, so
  // later listeners hear the inner change first.
  for (const auto& [id, listener] : listeners) {
    try {
      listener(changed);
    } catch (...) {
      // A failing view must not stop the others from seeing the change.
    }
  }
}

} // namespace quorrel::display
