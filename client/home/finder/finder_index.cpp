// The index itself. Labels are what the app calls each thing; keywords are the other words
// people use for it. A place on a page names the element id the page gives it.
#include "client/home/finder/finder_index.h"

#include <array>

namespace quorrel::finder {
namespace {

// Holds the finder's content as two constexpr tables and hands out read-only views of them, so
// there is no set-up, no changing state and no required order of calls. The first table carries
// the entries, each leading either to a path or to a sheet; the second is a short list of ids that
// refer to the first by exact text. A search scans the entries through finderIndex, while its
// empty-query branch takes the ids of commonPlaceIds and looks for them in the index it was given.
// findEntry goes from a single id straight to its entry. Gates are only recorded here, and
// FinderAccess::offers is what tests them.
constexpr std::string_view kSheetTransaction = "transaction";

// clang-format off
constexpr std::array<FinderEntry, 84> kIndex{{
    // Go to
    {.id = "go/dashboard", .label = "Dashboard", .keywords = "home overview start front page summary this month", .section = kSectionGoTo, .icon = "leaf", .hint = "Home", .path = "/"},
    {.id = "go/calendar", .label = "Calendar", .keywords = "month days daily net schedule agenda upcoming", .section = kSectionGoTo, .icon = "calendar", .hint = "Day-by-day activity", .path = "/calendar"},
    {.id = "go/analysis-month", .label = "Analysis: this month", .keywords = "spending review recap month where money went categories status", .section = kSectionGoTo, .icon = "bar-chart", .hint = "Analysis › This month", .path = "/analysis"},
    {.id = "go/analysis-flow", .label = "Analysis: income & net", .keywords = "cash flow income net earnings savings", .section = kSectionGoTo, .icon = "bar-chart", .hint = "Analysis › Income & Net", .path = "/analysis?tab=flow"},
    {.id = "go/analysis-trends", .label = "Analysis: trends", .keywords = "trends history year over time charts", .section = kSectionGoTo, .icon = "bar-chart", .hint = "Analysis › Trends", .path = "/analysis?tab=trends"},
    {.id = "go/bills", .label = "Scheduled bills", .keywords = "bills subscriptions recurring due upcoming scheduled payments", .section = kSectionGoTo, .icon = "repeat", .hint = "Bills & subscriptions", .path = "/bills"},
    {.id = "go/planning-budgets", .label = "Budgets", .keywords = "planning limits monthly spending plan envelopes", .section = kSectionGoTo, .icon = "target", .hint = "Planning › Budgets", .path = "/planning", .anchor = "planning-budgets"},
    {.id = "go/planning-goals", .label = "Savings goals", .keywords = "goals save saving target emergency fund pay down", .section = kSectionGoTo, .icon = "target", .hint = "Planning › Goals", .path = "/planning?tab=goals", .anchor = "planning-goals"},
    {.id = "go/planning-scenarios", .label = "Scenarios", .keywords = "planning projection forecast future what if simulation risk taxes", .section = kSectionGoTo, .icon = "target", .hint = "Planning › Scenarios", .path = "/planning?tab=scenarios"},
    {.id = "go/accounts", .label = "Accounts", .keywords = "accounts banks cards loans balances institutions", .section = kSectionGoTo, .icon = "wallet", .hint = "All accounts", .path = "/accounts"},
    {.id = "go/portfolio", .label = "Portfolio", .keywords = "investments stocks holdings brokerage shares", .section = kSectionGoTo, .icon = "wallet", .hint = "Accounts › Portfolio", .path = "/accounts?tab=portfolio"},
    {.id = "go/find", .label = "Transactions", .keywords = "search find entries history ledger list all payments", .section = kSectionGoTo, .icon = "list", .hint = "Every entry, searchable", .path = "/find"},
    {.id = "go/settings", .label = "Settings", .keywords = "preferences options configuration", .section = kSectionGoTo, .icon = "settings", .hint = "Preferences", .path = "/settings"},

    // Add
    {.id = "add/transaction", .label = "Add transaction", .keywords = "new payment expense income spend log entry record", .section = kSectionAdd, .icon = "plus", .hint = "Log a payment or income", .sheet = kSheetTransaction, .sheetQuery = "sheet=1"},
    {.id = "add/bill", .label = "Add bill", .keywords = "new bill subscription recurring schedule payment reminder", .section = kSectionAdd, .icon = "repeat", .hint = "Schedule a recurring or one-time bill", .sheet = "bill"},
    {.id = "add/account", .label = "Add account", .keywords = "new account bank card loan cash asset savings", .section = kSectionAdd, .icon = "wallet", .hint = "A bank, card, cash or asset account", .sheet = "account"},
    {.id = "add/transfer", .label = "Transfer between accounts", .keywords = "move money transfer exchange currency between accounts", .section = kSectionAdd, .icon = "refresh-cw", .hint = "Move money from one account to another", .sheet = kSheetTransaction, .sheetQuery = "sheet=1&mode=new&form=transfer"},
    {.id = "add/import", .label = "Import bank statement", .keywords = "import statement csv ofx qfx upload bank file", .section = kSectionAdd, .icon = "file-plus", .hint = "From a CSV or OFX/QFX file", .path = "/import"},

    // Accounts
    {.id = "accounts/list", .label = "All accounts", .keywords = "accounts list balances institutions banks", .section = kSectionAccounts, .icon = "wallet", .hint = "Accounts", .path = "/accounts", .anchor = "accounts-list"},
    {.id = "accounts/archived", .label = "Archived accounts", .keywords = "archived closed old restore accounts", .section = kSectionAccounts, .icon = "wallet", .hint = "Accounts", .path = "/accounts", .anchor = "accounts-archived"},
    {.id = "accounts/networth", .label = "Net worth breakdown", .keywords = "net worth assets liabilities owe own total", .section = kSectionAccounts, .icon = "bar-chart", .hint = "Accounts", .path = "/accounts", .anchor = "accounts-overview"},
    {.id = "accounts/cash", .label = "Cash on hand", .keywords = "cash wallet physical money liquid", .section = kSectionAccounts, .icon = "wallet", .hint = "Dashboard", .path = "/?hero=cash", .anchor = "dashboard-kpis"},
    {.id = "accounts/reconcile", .label = "Reconcile an account", .keywords = "reconcile statement balance match bank check", .section = kSectionAccounts, .icon = "check", .hint = "Accounts", .path = "/accounts", .anchor = "accounts-list"},
    {.id = "portfolio/positions", .label = "Investment positions", .keywords = "holdings stocks etf shares securities bonds positions", .section = kSectionAccounts, .icon = "wallet", .hint = "Accounts › Portfolio", .path = "/accounts?tab=portfolio", .anchor = "portfolio-positions"},
    {.id = "portfolio/overview", .label = "Portfolio value", .keywords = "investments value performance gains returns", .section = kSectionAccounts, .icon = "bar-chart", .hint = "Accounts › Portfolio", .path = "/accounts?tab=portfolio", .anchor = "portfolio-overview"},
    {.id = "portfolio/history", .label = "Investment history", .keywords = "trades buys sells dividends investment activity", .section = kSectionAccounts, .icon = "list", .hint = "Trades and dividends", .sheet = "investment-history"},

    // Planning
    {.id = "planning/budgets", .label = "Set a monthly budget", .keywords = "budget limit category spending plan monthly", .section = kSectionPlanning, .icon = "target", .hint = "Planning › Budgets", .path = "/planning", .anchor = "planning-budgets"},
    {.id = "planning/buckets", .label = "Flex buckets & group budgets", .keywords = "flex bucket pool shared limit group tag", .section = kSectionPlanning, .icon = "target", .hint = "Planning › Budgets", .path = "/planning", .anchor = "planning-buckets"},
    {.id = "planning/goals", .label = "Goal progress", .keywords = "goals progress saved contributions target deadline", .section = kSectionPlanning, .icon = "target", .hint = "Planning › Goals", .path = "/planning?tab=goals", .anchor = "planning-goals"},
    {.id = "planning/feasibility", .label = "Can you afford your goals?", .keywords = "afford feasibility deadline monthly needed goals", .section = kSectionPlanning, .icon = "target", .hint = "Planning › Goals", .path = "/planning?tab=goals", .anchor = "planning-feasibility"},

    // Review
    {.id = "review/budget-vs-actual", .label = "Budget vs actual", .keywords = "budgets spent remaining over under limits", .section = kSectionReview, .icon = "bar-chart", .hint = "Analysis › This month", .path = "/analysis", .anchor = "analysis-budgets"},
    {.id = "review/categories", .label = "Spending by category", .keywords = "categories where money goes breakdown spending", .section = kSectionReview, .icon = "bar-chart", .hint = "Analysis › This month", .path = "/analysis", .anchor = "analysis-categories"},
    {.id = "review/month-status", .label = "Month at a glance", .keywords = "month status summary spent income left", .section = kSectionReview, .icon = "bar-chart", .hint = "Analysis › This month", .path = "/analysis", .anchor = "analysis-month-status"},
    {.id = "review/flow-sankey", .label = "Where your income goes", .keywords = "cash flow sankey income expenses diagram", .section = kSectionReview, .icon = "bar-chart", .hint = "Analysis › Income & Net", .path = "/analysis?tab=flow", .anchor = "analysis-flow"},
    {.id = "review/flow-net", .label = "Net cash flow over time", .keywords = "net savings rate income minus spending monthly", .section = kSectionReview, .icon = "bar-chart", .hint = "Analysis › Income & Net", .path = "/analysis?tab=flow", .anchor = "analysis-flow-net"},
    {.id = "review/networth", .label = "Net worth over time", .keywords = "net worth history growth chart", .section = kSectionReview, .icon = "bar-chart", .hint = "Analysis › Trends", .path = "/analysis?tab=trends", .anchor = "analysis-networth"},
    {.id = "review/trends-spend", .label = "Spending trends", .keywords = "spending over time monthly trend chart", .section = kSectionReview, .icon = "bar-chart", .hint = "Analysis › Trends", .path = "/analysis?tab=trends", .anchor = "analysis-trends-spend"},
    {.id = "review/trends-cash", .label = "Cash on hand over time", .keywords = "cash balance history trend", .section = kSectionReview, .icon = "bar-chart", .hint = "Analysis › Trends", .path = "/analysis?tab=trends", .anchor = "analysis-trends-cash"},
    {.id = "review/year", .label = "The whole year", .keywords = "year annual summary twelve months", .section = kSectionReview, .icon = "calendar", .hint = "Analysis › Trends", .path = "/analysis?tab=trends", .anchor = "analysis-year"},
    {.id = "review/year-categories", .label = "Year by category", .keywords = "year categories annual breakdown", .section = kSectionReview, .icon = "bar-chart", .hint = "Analysis › Trends", .path = "/analysis?tab=trends", .anchor = "analysis-year-categories"},
    {.id = "review/comparison", .label = "Compare months", .keywords = "compare comparison last month previous year versus", .section = kSectionReview, .icon = "bar-chart", .hint = "Analysis › Trends", .path = "/analysis?tab=trends", .anchor = "analysis-comparison"},
    {.id = "review/calendar-filters", .label = "Filter the calendar", .keywords = "calendar filter categories show hide", .section = kSectionReview, .icon = "calendar", .hint = "Calendar", .path = "/calendar", .anchor = "calendar-filters"},
    {.id = "review/calendar-views", .label = "Calendar views", .keywords = "calendar month week list view format", .section = kSectionReview, .icon = "calendar", .hint = "Calendar", .path = "/calendar", .anchor = "calendar-views"},
    {.id = "review/digest", .label = "Daily digest", .keywords = "digest daily summary today recap alerts", .section = kSectionReview, .icon = "info", .hint = "Today in one look", .sheet = "digest"},

    // Settings
    {.id = "settings/email", .label = "Change e-mail address", .keywords = "email address account login", .section = kSectionSettings, .icon = "user", .hint = "Settings › Sync & accounts", .path = "/settings?group=sync", .anchor = "account-email", .gates = kCloud},
    {.id = "settings/password", .label = "Change password", .keywords = "password account security login", .section = kSectionSettings, .icon = "shield", .hint = "Settings › Sync & accounts", .path = "/settings?group=sync", .anchor = "account-password", .gates = kCloud},
    {.id = "settings/password-app", .label = "App password", .keywords = "password app sign in device", .section = kSectionSettings, .icon = "shield", .hint = "Settings › Security & privacy", .path = "/settings?group=security", .anchor = "app-password", .gates = kCloud},
    {.id = "settings/sign-out", .label = "Sign out", .keywords = "sign out log out logout leave", .section = kSectionSettings, .icon = "user", .hint = "Settings › Sync & accounts", .path = "/settings?group=sync", .anchor = "sign-out", .gates = kCloud},
    {.id = "settings/cloud-sync", .label = "Cloud sync", .keywords = "sync cloud backup devices sign in", .section = kSectionSettings, .icon = "refresh-cw", .hint = "Settings › Sync & accounts", .path = "/settings?group=sync", .anchor = "cloud-sync", .gates = kOfflineBuild},
    {.id = "settings/offline-accounts", .label = "Households on this device", .keywords = "offline accounts profiles switch local households", .section = kSectionSettings, .icon = "user", .hint = "Settings › Sync & accounts", .path = "/settings?group=sync", .anchor = "offline-accounts", .gates = kOfflineBuild},
    {.id = "settings/name", .label = "Your name", .keywords = "name nickname greeting profile", .section = kSectionSettings, .icon = "user", .hint = "Settings › General", .path = "/settings?group=general", .anchor = "your-name"},
    {.id = "settings/theme", .label = "Colour theme", .keywords = "theme dark light mode appearance color colour system", .section = kSectionSettings, .icon = "sun", .hint = "Settings › General", .path = "/settings?group=general", .anchor = "colour-theme"},
    {.id = "settings/home-figure", .label = "Home dashboard figure", .keywords = "dashboard hero headline figure cash month net worth start", .section = kSectionSettings, .icon = "leaf", .hint = "Settings › General", .path = "/settings?group=general", .anchor = "home-figure"},
    {.id = "settings/home-currency", .label = "Home currency", .keywords = "currency main base money code", .section = kSectionSettings, .icon = "wallet", .hint = "Settings › Money", .path = "/settings?group=money", .anchor = "home-currency"},
    {.id = "settings/foreign-currency", .label = "Foreign currency", .keywords = "second currency abroad exchange two currencies", .section = kSectionSettings, .icon = "wallet", .hint = "Settings › Money", .path = "/settings?group=money", .anchor = "foreign-currency"},
    {.id = "settings/locale", .label = "Number & date format", .keywords = "locale language region format decimal comma date", .section = kSectionSettings, .icon = "sliders", .hint = "Settings › Money", .path = "/settings?group=money", .anchor = "number-format"},
    {.id = "settings/rate", .label = "Default conversion rate", .keywords = "exchange rate conversion fallback currency", .section = kSectionSettings, .icon = "wallet", .hint = "Settings › Money", .path = "/settings?group=money", .anchor = "default-rate"},
    {.id = "settings/liquid-cash", .label = "Show all liquid cash", .keywords = "cash card liquid bank balances dashboard", .section = kSectionSettings, .icon = "wallet", .hint = "Settings › Money", .path = "/settings?group=money", .anchor = "liquid-cash"},
    {.id = "settings/spending-categories", .label = "Spending categories", .keywords = "categories groups expense spending edit add rename", .section = kSectionSettings, .icon = "tag", .hint = "Settings › Categories & budgets", .path = "/settings?group=categories", .anchor = "spending-categories"},
    {.id = "settings/income-categories", .label = "Income sources", .keywords = "income categories sources salary groups", .section = kSectionSettings, .icon = "tag", .hint = "Settings › Categories & budgets", .path = "/settings?group=categories", .anchor = "income-categories"},
    {.id = "settings/monthly-budgets", .label = "Monthly budgets", .keywords = "limits category group monthly spending", .section = kSectionSettings, .icon = "tag", .hint = "Settings › Categories & budgets", .path = "/settings?group=categories", .anchor = "monthly-budgets"},
    {.id = "settings/rules", .label = "Category rules", .keywords = "rules automatic categorize categorise auto patterns match", .section = kSectionSettings, .icon = "filter", .hint = "Settings › Automation", .path = "/settings?group=automation", .anchor = "rules"},
    {.id = "settings/payees", .label = "Payee names", .keywords = "payees merge rename merchants duplicates clean", .section = kSectionSettings, .icon = "filter", .hint = "Settings › Automation", .path = "/settings?group=automation", .anchor = "payees"},
    {.id = "settings/bill-reminders", .label = "Bill reminders", .keywords = "reminders bills notifications due alerts", .section = kSectionSettings, .icon = "bell", .hint = "Settings › Notifications", .path = "/settings?group=notifications", .anchor = "bill-reminders"},
    {.id = "settings/budget-alerts", .label = "Overspending alerts", .keywords = "budget alerts threshold notifications overspending limit", .section = kSectionSettings, .icon = "bell", .hint = "Settings › Notifications", .path = "/settings?group=notifications", .anchor = "budget-alerts"},
    {.id = "settings/notif-cooldown", .label = "Alert quiet period", .keywords = "notifications cooldown snooze dismiss days", .section = kSectionSettings, .icon = "bell", .hint = "Settings › Notifications", .path = "/settings?group=notifications", .anchor = "notification-cooldown"},
    {.id = "settings/protection-tier", .label = "Protection level", .keywords = "protection encryption security tier level", .section = kSectionSettings, .icon = "shield", .hint = "Settings › Security & privacy", .path = "/settings?group=security", .anchor = "protection-level", .gates = kCloud},
    {.id = "settings/two-step", .label = "Two-step sign-in", .keywords = "two-step 2fa two factor authentication code", .section = kSectionSettings, .icon = "shield", .hint = "Settings › Security & privacy", .path = "/settings?group=security", .anchor = "two-step", .gates = kCloud},
    {.id = "settings/app-lock", .label = "App lock", .keywords = "lock app password privacy screen", .section = kSectionSettings, .icon = "shield", .hint = "Settings › Security & privacy", .path = "/settings?group=security", .anchor = "app-lock", .gates = kAppLock},
    {.id = "settings/sign-out-everywhere", .label = "Sign out of all devices", .keywords = "sign out everywhere devices sessions", .section = kSectionSettings, .icon = "shield", .hint = "Settings › Security & privacy", .path = "/settings?group=security", .anchor = "sign-out-everywhere", .gates = kCloud},
    {.id = "settings/recovery-code", .label = "Recovery code", .keywords = "recovery code reset forgot password key", .section = kSectionSettings, .icon = "shield", .hint = "Settings › Security & privacy", .path = "/settings?group=security", .anchor = "recovery-code", .gates = kCloud},
    {.id = "settings/household", .label = "Household members", .keywords = "household members share invite partner family", .section = kSectionSettings, .icon = "user", .hint = "Settings › Security & privacy", .path = "/settings?group=security", .anchor = "household-members", .gates = kCloud},

    // Your data
    {.id = "data/import", .label = "Import a bank statement", .keywords = "import statement csv ofx qfx file upload", .section = kSectionData, .icon = "file-plus", .hint = "Settings › Your data", .path = "/settings?group=data", .anchor = "data-import"},
    {.id = "data/export-json", .label = "Export all data", .keywords = "export backup download json save copy", .section = kSectionData, .icon = "download", .hint = "Settings › Your data", .path = "/settings?group=data", .anchor = "export-json"},
    {.id = "data/export-csv", .label = "Export transactions (CSV)", .keywords = "export csv spreadsheet excel download transactions", .section = kSectionData, .icon = "download", .hint = "Settings › Your data", .path = "/settings?group=data", .anchor = "export-csv"},
    {.id = "data/recover", .label = "Recover a previous version", .keywords = "recover version history undo restore older", .section = kSectionData, .icon = "refresh-cw", .hint = "Settings › Your data", .path = "/settings?group=data", .anchor = "recover-version", .gates = kCloud},
    {.id = "data/restore", .label = "Restore from backup", .keywords = "restore backup import json replace", .section = kSectionData, .icon = "upload", .hint = "Settings › Your data", .path = "/settings?group=data", .anchor = "restore-backup"},
    {.id = "data/walkthrough", .label = "Guided walkthrough", .keywords = "tour walkthrough tutorial guide help introduction", .section = kSectionData, .icon = "lightbulb", .hint = "Settings › Help", .path = "/settings?group=help", .anchor = "help-walkthrough"},
    {.id = "support/report", .label = "Report a problem", .keywords = "bug problem issue support contact feedback", .section = kSectionData, .icon = "ticket", .hint = "Settings › Report a problem", .path = "/settings?group=support", .anchor = "report-problem"},
    {.id = "support/tickets", .label = "Your support requests", .keywords = "support tickets replies conversations", .section = kSectionData, .icon = "ticket", .hint = "Settings › Report a problem", .path = "/settings?group=support", .anchor = "support-tickets", .gates = kCloud},
    {.id = "help/privacy", .label = "Privacy policy", .keywords = "privacy policy data legal", .section = kSectionData, .icon = "info", .hint = "Help", .path = "/privacy"},
    {.id = "help/terms", .label = "Terms of use", .keywords = "terms conditions legal agreement", .section = kSectionData, .icon = "info", .hint = "Help", .path = "/terms"},
    {.id = "data/delete", .label = "Delete my finance tracker", .keywords = "delete account remove tracker close", .section = kSectionData, .icon = "trash", .hint = "Settings › Delete tracker", .path = "/settings?group=danger", .anchor = "delete-tracker", .gates = kCanDelete},
    {.id = "data/erase", .label = "Erase data on this device", .keywords = "erase wipe delete reset device data start over", .section = kSectionData, .icon = "trash", .hint = "Settings › Erase device data", .path = "/settings?group=danger", .anchor = "erase-data"},
}};
// clang-format on

constexpr std::array<std::string_view, 7> kCommonPlaces{
    "add/transaction",  "add/bill",    "go/find",       "go/analysis-month",
    "planning/budgets", "go/accounts", "settings/theme"};

} // namespace

// Returns a view, not a copy, and its data pointer and size are the same on every call.
// preparedFor in finder_search.cpp relies on that: it caches the lower-cased text under exactly
// that pointer and size, so searches over this table share one prepared copy. The list is
// unfiltered and includes entries whose gates may not pass, such as "settings/two-step" with
// kCloud, so a caller that shows entries directly has to ask FinderAccess::offers first.
std::span<const FinderEntry> finderIndex() {
  // The span covers the array's declared size, not the number of rows written in it, so the 84 in
  // the type has to move with the rows. One row too many does not compile, but one row too few
  // compiles and leaves a last entry with empty strings and no gates. Such an entry has no label
  // or keywords for a typed query to match, yet it would still be counted here and findEntry would
  // return it for an empty id.
  return kIndex;
}

// Compares the id byte for byte, so "settings/theme" finds its entry while "Settings/Theme" or
// "settings/theme " gives nullptr. The pointer leads into the static table: it stays valid for the
// whole run, must not be deleted, and can be compared with the address of an element of
// finderIndex(). Gates are not looked at, so a found entry is not necessarily one that may be
// offered to the current user.
const FinderEntry* findEntry(std::string_view id) {
  // The loop variable has to be a reference, because the function returns its address; with a copy
  // per turn the pointer would dangle as soon as the loop ended. The scan runs in table order and
  // stops at the first match, so if two rows shared an id the later one could not be reached from
  // here. Rows are grouped by section and not sorted by id, which is why a binary search would not
  // work on them.
  for (const FinderEntry& entry : kIndex)
    if (entry.id == id) return &entry;
  // Reached for an id that no row carries, including the empty id, since each of the 84 rows has a
  // non-empty one. Callers have to test for nullptr before reading a field, above all when the id
  // comes from somewhere that can outlive a renamed row.
  return nullptr;
}

// Gives ids and not entries, so the caller decides which index they are looked up in and which
// access rules apply. searchFeatures does both when the query is empty, and it keeps this order
// without sorting. An id that matches no row is dropped there without any error, so renaming a row
// in the index means changing its id in this list as well, or the suggestion quietly disappears.
std::span<const std::string_view> commonPlaceIds() {
  // The seven ids name rows without gates, so gates do not hide any of them. The settings group
  // still counts: "settings/theme" has the path "/settings?group=general" and shows only when
  // "general" is among the access's settings groups. "add/transaction" and "add/bill" open sheets
  // and have no path, so the group test does not apply to them. The span points at static storage
  // and stays valid for the whole run.
  return kCommonPlaces;
}

} // namespace quorrel::finder
