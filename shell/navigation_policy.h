// Where a link or navigation of the web view may go: pages stay inside the app scheme, and a few
// kinds of link leave for the system's opener.
#pragma once

#include <string_view>

namespace quorrel::shell {

enum class NavigationTarget { ThisWindow, NewWindow };
enum class NavigationChoice { Load, OpenWithSystem, Refuse };
// Whether the person's click or key started the navigation, rather than a script on its own.
enum class Initiator { Person, Script };

// Pages of the app scheme load in the window; nothing else does, and new windows are never
// opened. A web, mailto: or tel: link that the person followed goes to the system's opener
// instead, so that no page can open other programs unasked; anything else is refused.
NavigationChoice chooseNavigation(std::string_view uri, NavigationTarget target,
                                  Initiator initiator);

// http(s) URLs with a host, mailto: and tel: links: the only URLs handed to the system.
bool mayOpenWithSystem(std::string_view uri);

// True for a URL of the app's own pages (quorrel://app).
bool isAppPage(std::string_view uri);

} // namespace quorrel::shell
