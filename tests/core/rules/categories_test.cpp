// The category vocabulary, group lookups, display order, icons and list completion.
#include "client/core/json.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_completion.h"
#include "client/core/rules/category_display.h"
#include "client/core/rules/category_groups.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Exercises the functions that read, build, group, sort and complete category names. Most tests
// hand over literal names or parsed JSON and compare the returned value. The display sort and the
// list completion change their argument instead, so those tests build the input first and look at
// it afterwards. A name made of `other-` and free text recurs throughout, because it keeps its own
// text while it shares the group and icon of plain `other`.
TEST(CategoryNames, PredicatesFollowTheOtherFamilyAndReservedNames) {
  struct Case {
    const char* name;
    bool other, atm, interest, untracked;
    const char* custom;
  };
  for (const Case& row : std::initializer_list<Case>{
           {"other", true, false, false, false, ""},
           {"other-pet care", true, false, false, false, "pet care"},
           {"other-", true, false, false, false, ""},
           {"others", false, false, false, false, ""},
           {"atm", false, true, false, false, ""},
           {"other-atm", true, false, false, false, "atm"},
           {"interest", false, false, true, false, ""},
           {"untracked", false, false, false, true, ""},
           {"groceries", false, false, false, false, ""},
       }) {
    // Membership needs the whole word or the word plus a dash: `other-` belongs to the family even
    // with no text behind it, while `others` does not. The reserved names must match as a whole,
    // so `other-atm` is a custom category and not `atm`.
    EXPECT_EQ(isOtherCategory(row.name), row.other) << row.name;
    EXPECT_EQ(isAtmCategory(row.name), row.atm) << row.name;
    EXPECT_EQ(isInterestCategory(row.name), row.interest) << row.name;
    EXPECT_EQ(isUntrackedCategory(row.name), row.untracked) << row.name;
    EXPECT_EQ(customCategoryText(row.name), row.custom) << row.name;
  }
}

TEST(CategoryNames, ComposeAndSplitAreInverses) {
  // The custom text is trimmed and lower-cased before it is joined. Blank text leaves plain
  // `other` without a dangling dash, and text given next to a different category is dropped.
  EXPECT_EQ(composeCategory("other", "  Pet Care "), "other-pet care");
  EXPECT_EQ(composeCategory("other", "  "), "other");
  EXPECT_EQ(composeCategory("dining", "ignored"), "dining");

  // The number 3 stands in the list to show that an element that is not a string does no harm.
  const json::Document known = json::parse(R"(["groceries","dining",3])");
  EXPECT_EQ(splitCategory(" ", known), (CategoryChoice{}));
  EXPECT_EQ(splitCategory("other-pet care", known), (CategoryChoice{"other", "pet care"}));
  EXPECT_EQ(splitCategory("other", known), (CategoryChoice{"other", ""}));
  EXPECT_EQ(splitCategory("dining", known), (CategoryChoice{"dining", ""}));
  // A name that is not in the known list is presented as `other` with the name itself as the
  // custom text.
  EXPECT_EQ(splitCategory("gym", known), (CategoryChoice{"other", "gym"}));
}

TEST(CategoryNames, CapitalizesGroupLabels) {
  EXPECT_EQ(capitalizeLabel("  hOUSING "), "Housing");
  // The first letter takes two bytes in UTF-8, so case has to be changed by character, not by
  // byte.
  EXPECT_EQ(capitalizeLabel("éTÉ"), "Été");
  EXPECT_EQ(capitalizeLabel(""), "");
}

TEST(CategoryNames, EntryPartsUseSplitsOnlyWhenEveryPartIsUsable) {
  auto parts = [](const char* entry) {
    std::string out;
    // The parsed document is a temporary that may be gone before the loop body runs, so each part
    // has to own its category text.
    for (const EntryPart& part : entryParts(json::parse(entry)))
      out += part.category + "=" + json::numberToString(part.amount) + ";";
    return out;
  };
  EXPECT_EQ(parts(R"({"category":"other","amount":10,"splits":[{"category":"a","amount":4},
              {"category":"b","amount":6}]})"),
            "a=4;b=6;");
  // One split without a category discards the whole split list. Keeping just the good part would
  // count 4 of the 10, so the entry falls back to its own category and full amount.
  EXPECT_EQ(parts(R"({"category":"dining","amount":10,"splits":[{"category":"a","amount":4},
              {"category":"","amount":6}]})"),
            "dining=10;");
  EXPECT_EQ(parts(R"({"category":"dining","amount":10,"splits":[]})"), "dining=10;");
  // A missing amount comes out as NaN and not as 0, so it stays distinguishable from a real zero.
  EXPECT_EQ(parts(R"({"category":"dining"})"), "dining=NaN;");
}

TEST(CategoryNames, CategoryAndGroupKeyRoundTrips) {
  EXPECT_EQ(categoryGroupKey("rent", "housing"), "rent\x1Fhousing");
  EXPECT_EQ(categoryGroupKey("rent", ""), "rent");
  EXPECT_EQ(splitCategoryGroupKey("rent\x1Fhousing"), (CategoryAndGroup{"rent", "housing"}));
  EXPECT_EQ(splitCategoryGroupKey("rent"), (CategoryAndGroup{"rent", ""}));
  // Only the first separator splits, so the rest, with its second separator, becomes the group.
  // The literals are cut into pieces because a hex escape swallows every hex digit that follows:
  // "\x1Fb" in one piece would be read as the single escape 1FB.
  EXPECT_EQ(splitCategoryGroupKey("a\x1F"
                                  "b\x1F"
                                  "c"),
            (CategoryAndGroup{"a", "b\x1F"
                                   "c"}));
}

TEST(CategoryGroups, LooksUpGroupsInMapOrder) {
  // Groups are searched in the order of the document, not by name, so `lifestyle` comes before
  // `housing`. The member `broken` holds a string where a list is expected and is passed over,
  // although its text equals a category.
  const json::Document groups = json::parse(
      R"({"lifestyle":["shopping","other"],"housing":["rent","home"],"misc":["other","rent"],
          "broken":"rent"})");
  EXPECT_EQ(groupsOfCategory(groups, "rent"), (std::vector<std::string>{"housing", "misc"}));
  // A custom category is looked up as plain `other`, which is what the lists contain.
  EXPECT_EQ(groupsOfCategory(groups, "other-pet care"),
            (std::vector<std::string>{"lifestyle", "misc"}));
  EXPECT_EQ(firstGroupOf(groups, "rent"), "housing");
  EXPECT_EQ(firstGroupOf(groups, "gym"), "");
  EXPECT_EQ(groupForEntry(groups, "rent", "misc"), "misc");
  // The requested group counts only if it really lists the category. `lifestyle` does not hold
  // `rent`, so the first group that does is used instead.
  EXPECT_EQ(groupForEntry(groups, "rent", "lifestyle"), "housing");
  EXPECT_EQ(groupForEntry(groups, "rent", ""), "housing");
  EXPECT_EQ(groupForEntry(json::parse("[]"), "rent", "misc"), "");
}

TEST(CategoryDisplay, SortsInTheLocaleWithOtherLast) {
  // Plain byte order would put "Zoo" first and "éclair" last. Only the bare `other` is moved to
  // the end; `other-pet` is sorted by its letters like the rest.
  std::vector<std::string> names{"other", "Zoo", "éclair", "dining", "other-pet", "apple"};
  sortCategoriesForDisplay(names, "en-US");
  EXPECT_EQ(names,
            (std::vector<std::string>{"apple", "dining", "éclair", "other-pet", "Zoo", "other"}));

  // Swedish puts å, ä and ö after z.
  std::vector<std::string> swedish{"ål", "zebra", "other", "bil"};
  sortCategoriesForDisplay(swedish, "sv-SE");
  EXPECT_EQ(swedish, (std::vector<std::string>{"bil", "zebra", "ål", "other"}));

  std::vector<std::string> unknownLocale{"b", "other", "a"};
  // A locale name that cannot be used must still give a sorted list with `other` at the end.
  sortCategoriesForDisplay(unknownLocale, "not a locale!");
  EXPECT_EQ(unknownLocale, (std::vector<std::string>{"a", "b", "other"}));
}

TEST(CategoryDisplay, IconsFollowTheCanonicalName) {
  EXPECT_EQ(categoryIcon("groceries"), "basket");
  EXPECT_EQ(categoryIcon("other-pet care"), "dots-horizontal");
  EXPECT_EQ(categoryIcon("atm"), "");
  EXPECT_EQ(categoryIcon("gym"), "");
}

TEST(CategoryCompletion, AppendsEveryUsedCategoryToItsList) {
  // Payments and their splits feed `categories`, income feeds `incomeCategories`, and a bill
  // without a direction counts as spending, which is how `water` gets in. `interest` is added for
  // income but not for a payment. The withdrawal, the blank name, `atm`, `untracked` and the
  // custom `other-pet care` add nothing, and `gym` is added once although it is used twice.
  json::Document document = json::parse(R"({
    "transactions":[
      {"type":"payment","category":"gym","splits":[{"category":"pets","amount":1},{"category":"gym","amount":1}]},
      {"type":"payment","category":"interest"},
      {"type":"payment","category":"other-pet care"},
      {"type":"income","category":"interest"},
      {"type":"income","category":"untracked"},
      {"type":"withdrawal","category":"cash"},
      {"type":"payment","category":""},
      {"type":"payment","category":"groceries"}],
    "bills":[{"direction":"in","category":"royalties"},{"category":"water"},{"direction":"out","category":"atm"}],
    "settings":{"categories":["groceries"],"incomeCategories":["salary"]}})");
  // The result tells whether a name was added. The document's own allocator is passed so that new
  // names live as long as the lists that hold them.
  EXPECT_TRUE(completeCategoryLists(document, document.GetAllocator()));
  EXPECT_EQ(json::stringify(document["settings"]),
            R"({"categories":["groceries","gym","pets","water"],)"
            R"("incomeCategories":["salary","interest","royalties"]})");
  // The second run finds each name already listed, so completing is repeatable and reports no
  // change.
  EXPECT_FALSE(completeCategoryLists(document, document.GetAllocator()));

  // A list that is not a list is left for the migration to repair.
  json::Document broken = json::parse(
      R"({"transactions":[{"type":"payment","category":"gym"}],"settings":{"categories":"x"}})");
  EXPECT_FALSE(completeCategoryLists(broken, broken.GetAllocator()));
  EXPECT_EQ(json::stringify(broken["settings"]), R"({"categories":"x"})");
}

} // namespace
} // namespace quorrel
