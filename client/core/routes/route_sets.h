// Which routes are public, which are entry routes and which belong to the set-up wizard.
#pragma once

#include <string_view>

namespace quorrel::routes {

// Reachable in any state and drawn without the application chrome.
bool isPublicRoute(std::string_view path);

// The start, sign-in and sign-up pages; the desktop client sends them to the dashboard.
bool isEntryRoute(std::string_view path);

// `/welcome` and every path below it.
bool isWizardRoute(std::string_view path);

// The path of an address, without its query and fragment.
std::string_view routePath(std::string_view address);

} // namespace quorrel::routes
