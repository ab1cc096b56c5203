// The groups of the settings page, in the order the page lists them, with the keywords the
// feature finder searches and who is offered each.
#pragma once

#include <span>
#include <string_view>

namespace quorrel::settings {

// Who a group is for, beyond the group being built.
enum class GroupGate {
  Everyone,
  // A cloud account with an e-mail is signed in, or the app lock is offered.
  SignedInOrAppLock,
  // An offline household is open on this device and no cloud identity is stored.
  OpenOfflineHousehold,
};

struct SettingsGroup {
  std::string_view id; // the `group` query: /settings?group=money
  std::string_view label;
  std::string_view icon;
  std::string_view keywords;
  GroupGate gate = GroupGate::Everyone;
};

// Every group there is, in order. A group is listed only once its feature is built (it has a
// handler) and its gate passes.
std::span<const SettingsGroup> settingsGroups();

// The group of that id; nullptr for an id that names none.
const SettingsGroup* findSettingsGroup(std::string_view id);

} // namespace quorrel::settings
