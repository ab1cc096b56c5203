// The table of settings groups.
#include "client/home/settings/settings_groups.h"

#include <array>

namespace quorrel::settings {
namespace {

// Keeps the fixed table of settings groups and finds one by its id. The order matters beyond
// display: the first group offered is the one the page opens when the address names none. An entry
// without a gate is for everyone. An entry alone shows nothing, since SettingsPage lists a group
// only when a handler was set under the same id.
constexpr std::array<SettingsGroup, 11> kGroups{{
    {"sync", "Sync & accounts", "refresh-cw", "sync cloud sign in offline accounts profiles"},
    {"general", "General", "sliders", "name nickname theme dark light dashboard figure"},
    {"money", "Money", "wallet", "money currency rate locale format cash"},
    {"categories", "Categories & budgets", "tag",
     "categories income sources groups budgets monthly spending"},
    {"automation", "Automation", "filter", "rules auto categorize payees merge rename tags hide"},
    {"notifications", "Notifications", "bell", "notifications alerts reminders bills budgets"},
    {"security", "Security & privacy", "shield",
     "security privacy lock two-step password recovery protection", GroupGate::SignedInOrAppLock},
    {"data", "Your data", "database", "import export backup restore recover csv json"},
    {"support", "Report a problem", "ticket", "support problem report bug help"},
    {"help", "Help", "lightbulb", "help walkthrough tour privacy terms delete"},
    {"danger", "Erase device data", "trash", "erase wipe delete reset device data",
     GroupGate::OpenOfflineHousehold},
}};

} // namespace

std::span<const SettingsGroup> settingsGroups() {
  return kGroups;
}

// The match is exact, letter case included. The pointer leads into the static table, so it stays
// valid and must not be freed.
const SettingsGroup* findSettingsGroup(std::string_view id) {
  for (const SettingsGroup& group : kGroups)
    if (group.id == id) return &group;
  return nullptr;
}

} // namespace quorrel::settings
