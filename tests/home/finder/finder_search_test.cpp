// The finder's search as a table: the order of "budget", words searched one by one, entries not
// offered left out, the cut at twelve, the common places, and the ties.
#include "client/home/finder/finder_index.h"
#include "client/home/finder/finder_search.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quorrel::finder {
namespace {

// What this build offers a household: the groups a household sees without sign-in.
FinderAccess householdAccess() {
  return {kOfflineBuild, {"general", "money", "categories", "automation", "data", "help"}};
}

struct Found {
  std::string id;
  double score;
  bool operator==(const Found&) const = default;
};

std::vector<Found> found(std::string_view query, const FinderAccess& access = householdAccess(),
                         std::span<const FinderEntry> index = finderIndex()) {
  std::vector<Found> results;
  for (const ScoredEntry& scored : searchFeatures(index, query, access).entries)
    results.push_back({std::string(scored.entry->id), scored.score});
  return results;
}

void PrintTo(const Found& found, std::ostream* out) {
  *out << found.id << " " << found.score;
}

TEST(FinderSearch, BudgetListsTheLabelsByPositionThenTheKeywords) {
  const std::vector<Found> results = found("  Budget ");
  ASSERT_GE(results.size(), 5u);
  EXPECT_EQ(std::vector<Found>(results.begin(), results.begin() + 5),
            (std::vector<Found>{{"go/planning-budgets", 0},
                                {"review/budget-vs-actual", 0},
                                {"settings/monthly-budgets", 8},
                                {"planning/budgets", 14},
                                {"planning/buckets", 21}}));
  for (std::size_t at = 5; at < results.size(); ++at)
    EXPECT_EQ(results[at].score, 100) << results[at].id;
}

TEST(FinderSearch, AQueryMissingAsAWholeIsSearchedWordByWord) {
  // "a" is too short to count: two words, one found in each entry listed.
  const std::vector<Found> results = found("update a budget");
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results.front(), (Found{"go/planning-budgets", 1500}));
  EXPECT_EQ(results[1], (Found{"review/budget-vs-actual", 1500}));
  EXPECT_EQ(results[2], (Found{"settings/monthly-budgets", 1508}));

  // Both words found: no penalty, the mean of their scores.
  EXPECT_EQ(found("theme colour").front(), (Found{"settings/theme", 1003.5}));
  // One word alone is never split; nothing else matches it.
  EXPECT_TRUE(found("budgetzz").empty());
  EXPECT_TRUE(found("zq x").empty());
}

TEST(FinderSearch, EntriesNotOfferedAreLeftOut) {
  // The cloud edition's entries, the app lock, and groups this device is not offered.
  for (std::string_view query : {"password", "lock", "two-step", "reminders", "sign out", "recover",
                                 "report a problem", "erase"})
    EXPECT_TRUE(found(query).empty()) << query;

  FinderAccess signedIn{kOfflineBuild | kCloud | kSignedIn | kCanDelete | kAppLock,
                        {"sync", "security", "data", "danger", "notifications"}};
  EXPECT_EQ(found("change password", signedIn).front().id, "settings/password");
  EXPECT_EQ(found("app lock", signedIn).front().id, "settings/app-lock");
  EXPECT_EQ(found("delete my", signedIn).front().id, "data/delete");
  EXPECT_EQ(found("erase", signedIn).front().id, "data/erase");
  EXPECT_EQ(found("reminders", signedIn).front().id, "settings/bill-reminders");
}

TEST(FinderSearch, AtMostTwelveResultsAreShown) {
  EXPECT_EQ(found("e").size(), kMostResults);
  EXPECT_EQ(found("an").size(), kMostResults);
}

TEST(FinderSearch, NothingTypedShowsTheCommonPlacesThatAreOffered) {
  const FinderResults results = searchFeatures(finderIndex(), "   ", householdAccess());
  EXPECT_TRUE(results.commonPlaces());
  std::vector<std::string_view> ids;
  for (const ScoredEntry& scored : results.entries)
    ids.push_back(scored.entry->id);
  EXPECT_EQ(ids, (std::vector<std::string_view>{"add/transaction", "add/bill", "go/find",
                                                "go/analysis-month", "planning/budgets",
                                                "go/accounts", "settings/theme"}));
  // Without the General group, its theme is not offered either.
  EXPECT_EQ(searchFeatures(finderIndex(), "", {kOfflineBuild, {}}).entries.size(), 6u);
}

TEST(FinderSearch, TiesGoToTheShorterLabelThenAlphabeticalOrder) {
  static constexpr std::array<FinderEntry, 5> index{{
      {.id = "long", .label = "Budget planner", .path = "/"},
      {.id = "b", .label = "Budget b", .path = "/"},
      {.id = "a", .label = "budget A", .path = "/"},
      {.id = "keyword", .label = "Limits", .keywords = "budget", .path = "/"},
      // The position counts UTF-16 units, as JavaScript's indexOf does: "é" is one.
      {.id = "accent", .label = "é budget", .path = "/"},
  }};
  EXPECT_EQ(found("budget", {kOfflineBuild, {}}, index),
            (std::vector<Found>{{"a", 0}, {"b", 0}, {"long", 0}, {"accent", 2}, {"keyword", 100}}));
  EXPECT_EQ(searchFeatures(index, "BUDGET A", {kOfflineBuild, {}}).shownQuery, "BUDGET A");
}

TEST(SettingsGroupOf, ReadsTheGroupOfASettingsAddress) {
  EXPECT_EQ(settingsGroupOf("/settings?group=money"), "money");
  EXPECT_EQ(settingsGroupOf("/settings?group=data&x=1"), "data");
  EXPECT_EQ(settingsGroupOf("/settings"), "");
  EXPECT_EQ(settingsGroupOf("/planning"), "");
}

} // namespace
} // namespace quorrel::finder
