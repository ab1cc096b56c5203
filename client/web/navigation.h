// The navigation entries of the application chrome, in the order the sidebar shows them.
#pragma once

#include <span>
#include <string_view>

namespace quorrel::web {

struct NavigationEntry {
  std::string_view label;
  // A page to go to; empty for an entry that opens a sheet instead.
  std::string_view target;
  // The sheet an action entry opens ("transaction", "bill", "account", "finder"); empty for pages.
  std::string_view sheet;
  std::string_view icon; // a name for iconSvg
  std::string_view hint;
};

// Dashboard, Calendar, Analysis, Scheduled, Planning, Accounts, Transactions, Settings, then the
// actions Add transaction, Add bill, Add account, Import bank statement and Find a feature.
std::span<const NavigationEntry> navigationEntries();

// Whether a page entry's target is the page at `path`: the dashboard only at "/", any other
// target at its path and below it ("/settings/migrate" is under Settings).
bool isCurrentEntry(const NavigationEntry& entry, std::string_view path);

} // namespace quorrel::web
