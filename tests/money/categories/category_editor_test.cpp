// The category and group editor's changes as settings patches: adding and deleting categories,
// tapping categories into and out of a group, removing groups, and which groups each editor shows.
#include "client/core/json.h"
#include "client/money/categories/category_editor.h"

#include <gtest/gtest.h>

namespace quorrel::categories {
namespace {

// Spending and income share `other`; `portfolio` holds both kinds.
constexpr std::string_view kSettings = R"({
  "categories": ["groceries", "dining", "rent", "other"],
  "incomeCategories": ["salary", "dividends", "other"],
  "categoryGroups": {
    "food": ["groceries", "dining"],
    "housing": ["rent"],
    "portfolio": ["dividends", "rent"],
    "misc": ["other"],
    "salary": ["salary"]
  }
})";

json::Document settings() {
  return json::parse(kSettings);
}

std::string patchText(const EditorChange& change) {
  return change.patch ? json::stringify(*change.patch) : std::string("nothing");
}

TEST(CategoryEditor, AddingACategoryTrimsLowerCasesAndRefusesReservedNames) {
  const std::string refusal = " is reserved for the app's cash-withdrawal handling — pick a "
                              "different name.";
  struct Case {
    CategoryKind kind;
    std::string_view typed;
    std::string_view selected;
    std::string patch;
    std::string refusal;
  };
  const Case cases[] = {
      {CategoryKind::Spending, " Pets ", "",
       R"({"categories":["groceries","dining","rent","other","pets"]})", ""},
      {CategoryKind::Spending, "Pets", "food",
       R"({"categories":["groceries","dining","rent","other","pets"],"categoryGroups":{"food":["groceries","dining","pets"],"housing":["rent"],"portfolio":["dividends","rent"],"misc":["other"],"salary":["salary"]}})",
       ""},
      // A custom Other name files its canonical form under the group.
      {CategoryKind::Spending, "Other-Pet Care", "housing",
       R"({"categories":["groceries","dining","rent","other","other-pet care"],"categoryGroups":{"food":["groceries","dining"],"housing":["rent","other"],"portfolio":["dividends","rent"],"misc":["other"],"salary":["salary"]}})",
       ""},
      // A group added in this session but not stored yet is created by its first category.
      {CategoryKind::Spending, "gym", "fitness",
       R"({"categories":["groceries","dining","rent","other","gym"],"categoryGroups":{"food":["groceries","dining"],"housing":["rent"],"portfolio":["dividends","rent"],"misc":["other"],"salary":["salary"],"fitness":["gym"]}})",
       ""},
      {CategoryKind::Spending, "  ", "", "nothing", ""},
      {CategoryKind::Spending, "Groceries", "", "nothing", ""},
      {CategoryKind::Spending, "ATM", "", "nothing", "\"atm\"" + refusal},
      {CategoryKind::Spending, "untracked", "", "nothing", "\"untracked\"" + refusal},
      {CategoryKind::Spending, " Interest", "", "nothing", "\"interest\"" + refusal},
      // Interest is income a card or an account pays; only the withdrawal names are kept out.
      {CategoryKind::Income, "interest", "",
       R"({"incomeCategories":["salary","dividends","other","interest"]})", ""},
      {CategoryKind::Income, "atm", "", "nothing", "\"atm\"" + refusal},
  };
  const json::Document stored = settings();
  for (const Case& test : cases) {
    const EditorChange change = addCategory(stored, test.kind, test.typed, test.selected);
    EXPECT_EQ(patchText(change), test.patch) << test.typed;
    EXPECT_EQ(change.refusal, test.refusal) << test.typed;
  }
}

TEST(CategoryEditor, TappingACategoryMovesItIntoOrOutOfTheSelectedGroup) {
  const json::Document stored = settings();
  const std::tuple<std::string_view, std::string_view, std::string> cases[] = {
      {"food", "dining",
       R"({"categoryGroups":{"food":["groceries"],"housing":["rent"],"portfolio":["dividends","rent"],"misc":["other"],"salary":["salary"]}})"},
      {"food", "rent",
       R"({"categoryGroups":{"food":["groceries","dining","rent"],"housing":["rent"],"portfolio":["dividends","rent"],"misc":["other"],"salary":["salary"]}})"},
      // The last category out takes the group with it; the page keeps showing it as added.
      {"housing", "rent",
       R"({"categoryGroups":{"food":["groceries","dining"],"portfolio":["dividends","rent"],"misc":["other"],"salary":["salary"]}})"},
      {"", "rent", "nothing"},
  };
  for (const auto& [group, category, patch] : cases)
    EXPECT_EQ(patchText(toggleCategoryInGroup(stored, group, category)), patch)
        << group << " " << category;
}

TEST(CategoryEditor, RemovingAGroupTakesOnlyThisEditorsCategories) {
  const json::Document stored = settings();
  const std::tuple<CategoryKind, std::string_view, std::string> cases[] = {
      {CategoryKind::Spending, "food",
       R"({"categoryGroups":{"housing":["rent"],"portfolio":["dividends","rent"],"misc":["other"],"salary":["salary"]}})"},
      // Income is left in it, so the group stays for the income editor.
      {CategoryKind::Spending, "portfolio",
       R"({"categoryGroups":{"food":["groceries","dining"],"housing":["rent"],"portfolio":["dividends"],"misc":["other"],"salary":["salary"]}})"},
      {CategoryKind::Income, "portfolio",
       R"({"categoryGroups":{"food":["groceries","dining"],"housing":["rent"],"portfolio":["rent"],"misc":["other"],"salary":["salary"]}})"},
      // `other` is both kinds': removed by either editor, nothing of the other kind is left.
      {CategoryKind::Spending, "misc",
       R"({"categoryGroups":{"food":["groceries","dining"],"housing":["rent"],"portfolio":["dividends","rent"],"salary":["salary"]}})"},
      {CategoryKind::Spending, "nowhere", "nothing"},
  };
  for (const auto& [kind, group, patch] : cases)
    EXPECT_EQ(patchText(removeGroup(stored, kind, group)), patch) << group;
}

TEST(CategoryEditor, DeletingACategoryLeavesTheGroupsOfTheOtherKindAlone) {
  const json::Document stored = settings();
  EXPECT_EQ(
      patchText(deleteCategory(stored, CategoryKind::Spending, "rent")),
      R"({"categories":["groceries","dining","other"],"categoryGroups":{"food":["groceries","dining"],"portfolio":["dividends"],"misc":["other"],"salary":["salary"]}})");
  // `other` is an income category too: its groups stay.
  EXPECT_EQ(patchText(deleteCategory(stored, CategoryKind::Spending, "other")),
            R"({"categories":["groceries","dining","rent"]})");
  EXPECT_EQ(patchText(deleteCategory(stored, CategoryKind::Income, "bonus")), "nothing");
}

TEST(CategoryEditor, EachEditorShowsTheGroupsHoldingItsKindAndThoseAddedThisSession) {
  const json::Document stored = settings();
  auto shown = [&](CategoryKind kind, std::vector<std::string> added) {
    std::string text;
    for (const EditorGroup& group : editorGroups(stored, kind, added))
      text += group.name + ":" + std::to_string(group.count) + " ";
    return text;
  };
  EXPECT_EQ(shown(CategoryKind::Spending, {}), "food:2 housing:1 portfolio:1 misc:1 ");
  EXPECT_EQ(shown(CategoryKind::Income, {}), "portfolio:1 misc:1 salary:1 ");
  EXPECT_EQ(shown(CategoryKind::Income, {"food", "pets"}),
            "food:0 portfolio:1 misc:1 salary:1 pets:0 ");
}

TEST(CategoryEditor, CategoriesInSeveralGroupsAreListedWithTheirGroups) {
  const json::Document stored = settings();
  const std::vector<SharedCategory> shared =
      categoriesInSeveralGroups(stored, CategoryKind::Spending);
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].category, "rent");
  EXPECT_EQ(shared[0].groups, (std::vector<std::string>{"housing", "portfolio"}));
  EXPECT_TRUE(categoriesInSeveralGroups(stored, CategoryKind::Income).empty());
}

} // namespace
} // namespace quorrel::categories
