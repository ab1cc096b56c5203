// The title and description table.
#include "client/web/page_titles.h"

#include <array>

namespace quorrel::web {

namespace {

// Maps a path to its title, description and key through one table. All three public functions go
// through entryFor, which tries the whole path, then its first segment, then the last row, so
// every path gets an answer. The returned views point into string literals and stay valid for the
// whole run.
struct RouteText {
  std::string_view key;
  std::string_view path;
  std::string_view title;
  std::string_view description;
};

// The "default" row must stay last, since entryFor falls back to whatever row is at the back. The
// array size must match the rows too: a larger one would add an empty row there and make it the
// fallback.
constexpr std::array<RouteText, 17> kRoutes{{
    {"dashboard", "/", "Dashboard",
     "See your cash, spending this month, upcoming bills and recent activity at a glance."},
    {"calendar", "/calendar", "Calendar",
     "See every logged transaction and upcoming bill on a month calendar, with a running daily "
     "net."},
    {"analysis", "/analysis", "Analysis",
     "Review where your money went by category and month, with trends and a monthly recap."},
    {"accounts", "/accounts", "Accounts",
     "See every account, card, loan, asset and holding with its balance, and keep them "
     "reconciled."},
    {"bills", "/bills", "Bills",
     "Keep track of bills, subscriptions and regular income, and mark each occurrence paid."},
    {"planning", "/planning", "Planning",
     "Set budgets, save towards goals and project your cash under what-if scenarios."},
    {"find", "/find", "Transactions",
     "Search and filter every entry by payee, category, amount, account or date."},
    {"add", "/add", "Add transaction",
     "Log a payment, an income or a transfer between your accounts."},
    {"settings", "/settings", "Settings",
     "Choose your currencies, categories, appearance and how your household is kept."},
    {"import", "/import", "Import",
     "Bring in transactions from a bank statement file in CSV, OFX or QFX format."},
    {"connect", "/connect", "Connect", "Connect this browser to your household's cloud account."},
    {"login", "/login", "Sign in", "Sign in to reach your household on this device."},
    {"signup", "/signup", "Sign up", "Create an account to keep your household in the cloud."},
    {"recover", "/recover", "Reset password",
     "Reset your password and get back into your household."},
    {"privacy", "/privacy", "Privacy", "How Quorrel handles and protects your household's data."},
    {"terms", "/terms", "Terms", "The terms under which you use Quorrel."},
    {"default", "", "Quorrel",
     "Quorrel keeps a household's accounts, spending, bills and plans on this computer."},
}};

const RouteText& entryFor(std::string_view path) {
  // This pass is the one that finds "/", which the segment search below leaves out. The empty path
  // of the default row is skipped, so an empty request path reaches it through the fallback
  // instead.
  for (const RouteText& route : kRoutes)
    if (!route.path.empty() && route.path == path) return route;
  if (path.size() > 1) {
    // The search starts at 1 to pass over the leading slash. For "/settings/migrate" it stops at 9
    // and the segment is "/settings"; with no second slash, the segment is the whole path.
    const std::size_t end = path.find('/', 1);
    const std::string_view first = path.substr(0, end);
    for (const RouteText& route : kRoutes)
      if (route.path.size() > 1 && route.path == first) return route;
  }
  return kRoutes.back();
}

} // namespace

std::string_view routeTitleKey(std::string_view path) {
  return entryFor(path).key;
}

std::string documentTitle(std::string_view path) {
  // The dashboard's row is titled "Dashboard", so it has to be recognised by its key, while the
  // default row is recognised by its title. A nested path takes its parent's title: "/bills/4"
  // gives "Bills · Quorrel".
  const std::string_view title = entryFor(path).title;
  // The dashboard and the default route are titled "Quorrel", which is the app name already.
  if (title == kAppName || entryFor(path).key == "dashboard") return std::string(kAppName);
  return std::string(title) + " · " + std::string(kAppName);
}

std::string_view pageDescription(std::string_view path) {
  return entryFor(path).description;
}

} // namespace quorrel::web
