// The chrome's navigation table.
#include "client/web/navigation.h"

#include <array>

namespace quorrel::web {

namespace {

// Holds the fixed list of navigation entries and decides which one is marked as current for a
// path. The order matters beyond display: navigationData in page_frame.cpp splits the list by
// position, taking the first eight as pages, so adding or moving a page means changing that number
// too.
constexpr std::array<NavigationEntry, 13> kEntries{{
    {"Dashboard", "/", "", "leaf", "Home"},
    {"Calendar", "/calendar", "", "calendar", "Day-by-day activity"},
    {"Analysis", "/analysis", "", "bar-chart", "Charts, trends & monthly review"},
    {"Scheduled", "/bills", "", "repeat", "Bills & subscriptions"},
    {"Planning", "/planning", "", "target", "Budgets & savings goals"},
    {"Accounts", "/accounts", "", "wallet", "Accounts, holdings, bank sync"},
    {"Transactions", "/find", "", "list", "Every entry, searchable"},
    {"Settings", "/settings", "", "settings", "Preferences"},
    {"Add transaction", "", "transaction", "plus", "Log a payment or income"},
    {"Add bill", "", "bill", "repeat", "Schedule a recurring or one-time bill"},
    {"Add account", "", "account", "wallet", "Add a bank, card, cash or asset account"},
    {"Import bank statement", "/import", "", "file-plus",
     "Bring in transactions from a CSV or OFX/QFX file"},
    {"Find a feature", "", "finder", "search", "Jump to any page, setting or action"},
}};

} // namespace

std::span<const NavigationEntry> navigationEntries() {
  return kEntries;
}

bool isCurrentEntry(const NavigationEntry& entry, std::string_view path) {
  // An empty string is a prefix of every path, so without this check each sheet entry would count
  // as current on any path starting with "/".
  if (entry.target.empty()) return false;
  if (entry.target == "/") return path == "/";
  // The character after the prefix must be a slash: "/bills/4" belongs to "/bills", but
  // "/billsold" does not. The size test comes first so that the index stays inside the path.
  return path == entry.target ||
         (path.starts_with(entry.target) && path.size() > entry.target.size() &&
          path[entry.target.size()] == '/');
}

} // namespace quorrel::web
