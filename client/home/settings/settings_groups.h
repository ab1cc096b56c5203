// The groups of the settings page, in the order the page lists them, with the keywords the
// feature finder will search.
#pragma once

#include <span>
#include <string_view>

namespace quorrel::settings {

struct SettingsGroup {
  std::string_view id; // the `group` query: /settings?group=money
  std::string_view label;
  std::string_view icon;
  std::string_view keywords;
};

// The groups every household sees; the ones that need a cloud account or an open profile join
// them with their features.
std::span<const SettingsGroup> settingsGroups();

// The group of that id; the first group for an id that names none.
const SettingsGroup& settingsGroupNamed(std::string_view id);

} // namespace quorrel::settings
