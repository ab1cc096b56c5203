// The finder through the product's client: the index as a whole, its sheet and results, the last
// row that searches transactions, the settings page's own search, and every place it offers
// landing on an element that is there.
#include "client/home/finder/finder_index.h"
#include "client/home/finder/finder_search.h"
#include "client/home/settings/settings_groups.h"
#include "client/home/settings/settings_icons.h"
#include "tests/web/web_fixture.h"

#include <set>

namespace quorrel::web::testing {
namespace {

using finder::FinderEntry;

// Checks the finder's index as data, then the pages the client serves from it. The index test
// needs no client, while the others use this fixture's get to request the settings address with a
// finder parameter, panel or results, and search the returned HTML. The last test ties the two
// together: it walks the index, requests the places this build offers and looks for the element
// each one names. The fixture adds nothing to WebClientTest and gives the tests their name.
class FinderPageTest : public WebClientTest {};

TEST(FinderIndex, HoldsEveryEntryOnceInItsSectionsWithATarget) {
  const std::span<const FinderEntry> index = finder::finderIndex();
  // A fixed number, so adding or removing an entry means changing it here as well.
  EXPECT_EQ(index.size(), 84u);
  const std::set<std::string_view> sections{"Go to",  "Add",      "Accounts", "Planning",
                                            "Review", "Settings", "Your data"};
  std::set<std::string_view> ids;
  for (const FinderEntry& entry : index) {
    // insert reports false in second when the id is already in the set, which is how a duplicate
    // is caught.
    EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
    EXPECT_FALSE(entry.label.empty()) << entry.id;
    EXPECT_FALSE(entry.keywords.empty()) << entry.id;
    EXPECT_FALSE(entry.hint.empty()) << entry.id;
    EXPECT_TRUE(sections.contains(entry.section)) << entry.id;
    EXPECT_TRUE(settings::isSettingsIcon(entry.icon)) << entry.id;
    // A place or an action, never both.
    EXPECT_NE(entry.path.empty(), entry.sheet.empty()) << entry.id;
    EXPECT_TRUE(entry.path.empty() || entry.path.starts_with("/")) << entry.id;
    // The group is empty for an address outside the settings, so just the entries that do name a
    // group must name a known one.
    const std::string_view group = finder::settingsGroupOf(entry.path);
    EXPECT_TRUE(group.empty() || settings::findSettingsGroup(group)) << entry.id;
  }
  for (std::string_view id : finder::commonPlaceIds())
    EXPECT_TRUE(finder::findEntry(id)) << id;
  // The path keeps its query but not the anchor, which is a field of its own and is joined on with
  // # when the link is written.
  EXPECT_EQ(finder::findEntry("accounts/cash")->path, "/?hero=cash");
  EXPECT_EQ(finder::findEntry("accounts/cash")->anchor, "dashboard-kpis");
  EXPECT_EQ(finder::findEntry("settings/home-currency")->hint, "Settings › Money");
  EXPECT_EQ(finder::findEntry("add/transfer")->sheetQuery, "sheet=1&mode=new&form=transfer");
  // gates is a set of bits, so equality also says that no other condition is attached to this
  // entry.
  EXPECT_EQ(finder::findEntry("data/delete")->gates, finder::kCanDelete);
}

TEST_F(FinderPageTest, ThePanelOpensOnTheCommonPlaces) {
  const Response panel = get("/settings?finder=panel");
  EXPECT_EQ(panel.status, 200);
  // The panel is a fragment to be put into a page that is already open, so it must not bring a
  // document of its own.
  EXPECT_EQ(panel.body.find("<html"), std::string::npos);
  EXPECT_NE(panel.body.find(R"(id="finder-input" type="text" role="combobox")"), std::string::npos);
  EXPECT_NE(panel.body.find("Common places"), std::string::npos);
  // Results are counted by their role attribute, and with nothing typed these are the seven common
  // places alone.
  EXPECT_EQ(occurrences(panel.body, "role=\"option\""), 7u);
  // An action opens its sheet; a place is an address with its anchor.
  EXPECT_NE(panel.body.find(R"(data-finder-sheet="transaction" data-finder-sheet-query="sheet=1")"),
            std::string::npos);
  EXPECT_NE(panel.body.find(R"(href="/settings?group=general#colour-theme")"), std::string::npos);
  EXPECT_EQ(panel.body.find("Search transactions for"), std::string::npos);
}

TEST_F(FinderPageTest, ResultsEndWithASearchOfTheTransactions) {
  // Comparing the offsets of the two links in the HTML checks the order in which they are listed.
  const std::string budget = get("/settings?finder=results&q=budget").body;
  EXPECT_LT(budget.find(R"(href="/planning#planning-budgets")"),
            budget.find(R"(href="/analysis#analysis-budgets")"));
  EXPECT_NE(budget.find(R"(href="/find?q=budget")"), std::string::npos);
  EXPECT_NE(budget.find(R"(Search transactions for "budget")"), std::string::npos);

  // The query decodes to " Zqxé & Wvy " and is trimmed. It must then be written in two ways: with
  // &amp; in the visible text, and percent-encoded in the link, where a space becomes %20 and a
  // bare & would end the q parameter.
  const std::string none = get("/settings?finder=results&q=+Zqx%C3%A9+%26+Wvy+").body;
  EXPECT_NE(none.find(R"(No features match "Zqxé &amp; Wvy" — it might be one of your )"
                      R"(transactions.)"),
            std::string::npos);
  EXPECT_NE(none.find(R"(href="/find?q=Zqx%C3%A9%20%26%20Wvy")"), std::string::npos);
  // The one option left is the row that searches transactions, so there is something to choose
  // even when no feature matches.
  EXPECT_EQ(occurrences(none, "role=\"option\""), 1u);
}

TEST_F(FinderPageTest, TheSettingsSearchKeepsToSettingsAndData) {
  // The settings scope uses its own prefix for option ids and leaves out both the places elsewhere
  // and the closing transaction search.
  const std::string found = get("/settings?finder=results&scope=settings&q=currency").body;
  EXPECT_NE(found.find(R"(href="/settings?group=money#home-currency")"), std::string::npos);
  EXPECT_NE(found.find(R"(id="settings-search-list-option-0")"), std::string::npos);
  EXPECT_EQ(found.find("Transfer between accounts"), std::string::npos);
  EXPECT_EQ(found.find("Search transactions for"), std::string::npos);
}

TEST_F(FinderPageTest, EveryPlaceOfferedOnABuiltPageLandsOnItsElement) {
  // The links on the settings page tell which groups are offered. The closing quote in the search
  // text keeps a group from matching a longer name that starts the same way.
  const std::string settingsPage = get("/settings").body;
  auto offered = [&](std::string_view group) {
    return settingsPage.find("href=\"/settings?group=" + std::string(group) + "\"") !=
           std::string::npos;
  };
  // The pages built so far outside the settings.
  const std::set<std::string_view> built{"/", "/?hero=cash"};
  std::size_t checked = 0;
  for (const FinderEntry& entry : finder::finderIndex()) {
    // Actions open a sheet and have no address, and without an anchor there is no element to look
    // for. Any gate bit besides kOfflineBuild stands for a condition this client does not meet, so
    // such entries are skipped.
    if (entry.isAction() || entry.anchor.empty() || (entry.gates & ~finder::kOfflineBuild) != 0)
      continue;
    const std::string_view group = finder::settingsGroupOf(entry.path);
    // An empty group means a place outside the settings, which must be in the built list; a
    // settings place needs its group to be offered.
    if (group.empty() ? !built.contains(entry.path) : !offered(group)) continue;
    const Response page = get(entry.path);
    EXPECT_EQ(page.status, 200) << entry.id;
    // The quotes around the id make it match as a whole and not as the start of a longer one.
    EXPECT_NE(page.body.find("id=\"" + std::string(entry.anchor) + "\""), std::string::npos)
        << entry.id << " lands on " << entry.path << "#" << entry.anchor;
    ++checked;
  }
  // Without this count the test would also pass if the conditions above skipped every entry. It
  // changes when another page or settings group is built.
  EXPECT_EQ(checked, 19u);
}

} // namespace
} // namespace quorrel::web::testing
