// The tables the pages are drawn from: titles and descriptions, layouts, navigation, icons, the
// toast header and the success messages.
#include "client/core/json.h"
#include "client/web/icons.h"
#include "client/web/layouts.h"
#include "client/web/mutation_messages.h"
#include "client/web/navigation.h"
#include "client/web/page_titles.h"
#include "client/web/toasts.h"

#include <gtest/gtest.h>

namespace quorrel::web {
namespace {

// Checks the tables and small functions behind the pages directly, with no client and no data
// directory. Most tests walk a list of expected rows and print the path, label or payload with
// each check, so a failure names its row. The navigation test also leans on the icon set, since an
// entry must name an icon that exists. The toast and message tests pin exact text, because that is
// what the user reads.
TEST(PageTitles, TheRouteIsThePathOrItsFirstSegmentElseDefault) {
  struct Case {
    std::string_view path;
    std::string_view key;
    std::string_view title;
  };
  // An example of each step: "/calendar" has a key of its own, "/settings/migrate" falls back to
  // its first segment, "settings", and "/welcome/personal" finds neither and ends at "default".
  const Case cases[] = {
      {"/", "dashboard", "Quorrel"},
      {"/calendar", "calendar", "Calendar · Quorrel"},
      {"/analysis", "analysis", "Analysis · Quorrel"},
      {"/accounts", "accounts", "Accounts · Quorrel"},
      {"/bills", "bills", "Bills · Quorrel"},
      {"/planning", "planning", "Planning · Quorrel"},
      {"/find", "find", "Transactions · Quorrel"},
      {"/add", "add", "Add transaction · Quorrel"},
      {"/settings", "settings", "Settings · Quorrel"},
      {"/settings/migrate", "settings", "Settings · Quorrel"},
      {"/import", "import", "Import · Quorrel"},
      {"/connect", "connect", "Connect · Quorrel"},
      {"/login", "login", "Sign in · Quorrel"},
      {"/signup", "signup", "Sign up · Quorrel"},
      {"/recover", "recover", "Reset password · Quorrel"},
      {"/privacy", "privacy", "Privacy · Quorrel"},
      {"/terms", "terms", "Terms · Quorrel"},
      // Without a title of their own they read as the app name, not "Quorrel · Quorrel".
      {"/welcome/personal", "default", "Quorrel"},
      {"/auth/confirmed", "default", "Quorrel"},
      {"/nowhere", "default", "Quorrel"},
  };
  for (const Case& route : cases) {
    EXPECT_EQ(routeTitleKey(route.path), route.key) << route.path;
    EXPECT_EQ(documentTitle(route.path), route.title) << route.path;
    // Paths that end at the default must have a description too; the exact text is pinned only for
    // the calendar.
    EXPECT_FALSE(pageDescription(route.path).empty()) << route.path;
  }
  EXPECT_EQ(pageDescription("/calendar"), "See every logged transaction and upcoming bill on a "
                                          "month calendar, with a running daily net.");
  EXPECT_NE(pageDescription("/find"), pageDescription("/"));
}

TEST(Layouts, WizardAloneThePublicPagesWithAFooterTheRestInTheChrome) {
  for (std::string_view path : {"/welcome", "/welcome/personal", "/welcome/accounts"})
    EXPECT_EQ(layoutFor(path), Layout::Alone) << path;
  // "/auth/confirmed" has the default title key above and yet a public layout, so the layout
  // cannot be derived from the title key.
  for (std::string_view path : {"/start", "/start/new", "/login", "/signup", "/recover",
                                "/auth/confirmed", "/privacy", "/terms", "/delete-account"})
    EXPECT_EQ(layoutFor(path), Layout::Public) << path;
  // The chrome is also the fallback, as "/nowhere" shows: a new page gets it unless it is made
  // part of the wizard or the public pages.
  for (std::string_view path : {"/", "/calendar", "/settings/migrate", "/connect", "/nowhere"})
    EXPECT_EQ(layoutFor(path), Layout::Chrome) << path;
}

TEST(Navigation, TheThirteenEntriesInOrder) {
  // In each row exactly one of target and sheet is filled: an entry either leads to a path or
  // names a sheet.
  struct Expected {
    std::string_view label, target, sheet, icon, hint;
  };
  const Expected expected[] = {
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
  };
  const auto entries = navigationEntries();
  // The loop indexes the expected rows by the position of the real entries, so a longer table
  // would read past the array if the test went on.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t at = 0; at < entries.size(); ++at) {
    EXPECT_EQ(entries[at].label, expected[at].label);
    EXPECT_EQ(entries[at].target, expected[at].target) << expected[at].label;
    EXPECT_EQ(entries[at].sheet, expected[at].sheet) << expected[at].label;
    EXPECT_EQ(entries[at].icon, expected[at].icon) << expected[at].label;
    EXPECT_EQ(entries[at].hint, expected[at].hint) << expected[at].label;
    // Comparing names alone would accept an icon misspelt in both tables; this ties the name to a
    // drawing that exists.
    EXPECT_TRUE(isKnownIcon(entries[at].icon)) << expected[at].label;
  }
}

TEST(Navigation, TheCurrentEntryIsTheDashboardAtRootOnlyAndAnyOtherAtAndBelowItsPath) {
  const auto entries = navigationEntries();
  // Positions 0, 7 and 8 rely on the order pinned in the test above, so moving an entry means
  // changing them here too.
  const NavigationEntry& dashboard = entries[0];
  const NavigationEntry& settings = entries[7];
  const NavigationEntry& addTransaction = entries[8];
  EXPECT_TRUE(isCurrentEntry(dashboard, "/"));
  // Every path begins with "/", so the rule used for the other entries would mark the dashboard as
  // current on all pages. It needs an exact match.
  EXPECT_FALSE(isCurrentEntry(dashboard, "/calendar"));
  EXPECT_TRUE(isCurrentEntry(settings, "/settings"));
  EXPECT_TRUE(isCurrentEntry(settings, "/settings/migrate"));
  // "/settingsx" begins with "/settings" but is a different page: after the entry's path, only the
  // end or a slash may follow.
  EXPECT_FALSE(isCurrentEntry(settings, "/settingsx"));
  // This entry has a sheet and an empty target. An empty text is the beginning of every path, so a
  // plain prefix test would wrongly match it.
  EXPECT_FALSE(isCurrentEntry(addTransaction, "/"));
}

TEST(Icons, EveryNameIsAStrokeDrawingInTheTextColour) {
  // Holds the icons the navigation uses and some that only other parts of a page would ask for.
  for (std::string_view name : {"leaf", "calendar", "bar-chart", "repeat", "target", "wallet",
                                "list", "settings", "plus", "file-plus", "search", "sun", "moon",
                                "check", "x", "arrow-up", "arrow-down", "info", "alert"}) {
    EXPECT_TRUE(isKnownIcon(name)) << name;
    const std::string svg = iconSvg(name).markup();
    EXPECT_TRUE(svg.starts_with(R"(<svg class="icon" viewBox="0 0 24 24")")) << name;
    // currentColor makes the strokes follow the colour of the surrounding text, so the drawing
    // needs no variant for each theme.
    EXPECT_NE(svg.find(R"(stroke="currentColor")"), std::string::npos) << name;
    // Screen readers skip the drawing, so the text next to it has to carry the meaning.
    EXPECT_NE(svg.find(R"(aria-hidden="true")"), std::string::npos) << name;
    EXPECT_TRUE(svg.ends_with("</svg>")) << name;
  }
  EXPECT_FALSE(isKnownIcon("sparkles"));
  // An unknown name still yields something to call markup() on, but not the leaf, which would pass
  // for a real icon.
  EXPECT_NE(iconSvg("sparkles").markup(), iconSvg("leaf").markup());
}

TEST(Toasts, TheTriggerHeaderIsAsciiJson) {
  EXPECT_EQ(toastTrigger({ToastTone::Success, "Transaction added."}),
            R"({"quorrel:toast":{"tone":"success","message":"Transaction added."}})");
  // Typographic quotes and dashes, a character beyond the BMP, quotes, control characters and
  // bytes that are not UTF-8.
  EXPECT_EQ(toastTrigger({ToastTone::Error, "“Joint” — ok 💶 \"x\"\n\xff"}),
            R"({"quorrel:toast":{"tone":"error","message":"\u201cJoint\u201d \u2014 ok )"
            R"(\ud83d\udcb6 \"x\"\u000a\ufffd"}})");
  // For valid text the escaping loses nothing: parsing the header gives back the accented letter
  // and the curly quotes.
  EXPECT_EQ(json::stringify(json::parse(toastTrigger({ToastTone::Info, "Héllo “x”"}))),
            "{\"quorrel:toast\":{\"tone\":\"info\",\"message\":\"Héllo “x”\"}}");
}

TEST(SuccessMessages, FromTheOperationAndItsResult) {
  // A message of nullopt means that the operation succeeds without a toast. That differs from an
  // empty message, which would fail the comparison.
  struct Case {
    std::string_view resource;
    std::string_view payload;
    std::string_view result;
    std::optional<std::string_view> message;
  };
  // Counts in the result choose the wording. A backfill with 0 updates has a sentence of its own,
  // 1 takes the singular and 3 the plural. An import joins its parts with a dot and drops those
  // that do not apply: 12 created, 2 skipped and reconciled gives three parts, while 0, 0 and
  // reconciled leaves only "Balance reconciled."
  const Case cases[] = {
      {"transactions", R"({"op":"update"})", "{}", "Transaction updated."},
      {"transactions", R"({"op":"itemize"})", "{}", "Added to reconciliation."},
      {"transactions", R"({"op":"createBatch"})", "{}", std::nullopt},
      {"bills", R"({"op":"delete"})", "{}", "Bill archived."},
      {"bills", R"({"op":"setOccurrence"})", "{}", "Occurrence updated."},
      {"goals", R"({"op":"deleteContribution"})", "{}", "Contribution removed."},
      {"settings", "{}", "{}", "Settings saved."},
      {"scenarios", R"({"op":"save"})", "{}", "Scenarios saved."},
      {"rules", R"({"op":"save"})", "{}", "Rules saved."},
      {"rules", R"({"op":"backfill"})", R"({"updated":0})",
       "No existing transactions matched your rules."},
      {"rules", R"({"op":"backfill"})", R"({"updated":1})", "Updated 1 transaction."},
      {"payees", R"({"op":"merge"})", R"({"updated":3})", "Updated 3 transactions."},
      {"accounts", R"({"op":"unarchive"})", "{}", "Account restored."},
      {"accounts", R"({"op":"reReconcile"})", "{}", "Account re-reconciled."},
      {"accounts", R"({"op":"deleteTransfer"})", "{}", "Transfer removed."},
      {"accounts", R"({"op":"plaidMarks"})", "{}", std::nullopt},
      {"holdings", R"({"op":"removeSharePoint"})", "{}", "Share entry removed."},
      {"holdings", R"({"op":"import"})", R"({"created":2,"updated":1,"archived":0})",
       "Imported 2 new, updated 1."},
      {"holdings", R"({"op":"import"})", R"({"created":0,"updated":4,"archived":1})",
       "Imported 0 new, updated 4, archived 1."},
      {"prices", R"({"op":"upsert"})", "{}", "Price saved."},
      {"import", "{}", R"({"created":12,"skipped":2,"reconciled":true})",
       "Imported 12 transactions · 2 duplicates skipped · balance reconciled."},
      {"import", "{}", R"({"created":1,"skipped":1,"reconciled":false})",
       "Imported 1 transaction · 1 duplicate skipped."},
      {"import", "{}", R"({"created":0,"skipped":0,"reconciled":true})", "Balance reconciled."},
      {"data", R"({"op":"restore"})", R"({"accounts":1,"transactions":2})",
       "Restored 1 account and 2 transactions."},
      {"data", R"({"op":"clearDemo"})", R"({"cleared":true})",
       "Demo data cleared. The tracker is now yours."},
      {"data", R"({"op":"clearDemo"})", R"({"cleared":false})", std::nullopt},
      {"data", R"({"op":"seedDemo"})", R"({"seeded":true})", std::nullopt},
  };
  for (const Case& operation : cases) {
    const json::Document payload = json::parse(operation.payload);
    const json::Document result = json::parse(operation.result);
    // Payload and result are both passed because either can decide: the operation is named in the
    // payload, yet clearDemo speaks only when the result says that something was cleared.
    const std::optional<std::string> message = successMessage(operation.resource, payload, result);
    EXPECT_EQ(message, operation.message) << operation.resource << " " << operation.payload;
  }
}

} // namespace
} // namespace quorrel::web
