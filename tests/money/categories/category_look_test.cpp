// How categories and entries look: colour tokens, group slots and entry icons.
#include "client/core/json.h"
#include "client/money/categories/category_icons.h"
#include "client/money/categories/category_look.h"

#include <gtest/gtest.h>

namespace quorrel::categories {
namespace {

TEST(CategoryLook, TenCategoriesHaveTheirOwnColourAndEveryOtherUsesOthers) {
  // The last three rows are the fallback: a custom name beginning with "other-", a category
  // without a colour of its own, and an empty name all get the colour of "other".
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"groceries", "--color-cat-groceries"},
      {"rent", "--color-cat-rent"},
      {"utilities", "--color-cat-utilities"},
      {"transport", "--color-cat-transport"},
      {"gas", "--color-cat-gas"},
      {"dining", "--color-cat-dining"},
      {"health", "--color-cat-health"},
      {"atm", "--color-cat-atm"},
      {"untracked", "--color-cat-untracked"},
      {"other", "--color-cat-other"},
      {"other-pet care", "--color-cat-other"},
      {"travel", "--color-cat-other"},
      {"", "--color-cat-other"},
  };
  for (const auto& [category, token] : cases) {
    EXPECT_EQ(categoryColorToken(category), token) << category;
    // The soft variant is the same token with "-soft" added, and this holds for the fallback
    // colour as well.
    EXPECT_EQ(categorySoftColorToken(category), std::string(token) + "-soft") << category;
  }
}

TEST(CategoryLook, TheFirstSevenGroupsHaveSlotsAndTheRestShareOne) {
  // A slot follows from the group's position in the settings object, not from what it holds: the
  // empty groups a to f still take slots 1 to 6, which leaves the seventh for g. Reordering the
  // groups would thus change their colours. An empty or unknown name shares the slot of the groups
  // past the seventh.
  const json::Document groups =
      json::parse(R"({"a":[],"b":[],"c":[],"d":[],"e":[],"f":[],"g":["x"],"h":["y"]})");
  EXPECT_EQ(groupSlotColorToken(groups, "a"), "--color-cat-slot-1");
  EXPECT_EQ(groupSlotColorToken(groups, "g"), "--color-cat-slot-7");
  EXPECT_EQ(groupSlotColorToken(groups, "h"), "--color-cat-slot-other");
  EXPECT_EQ(groupSlotColorToken(groups, ""), "--color-cat-slot-other");
  EXPECT_EQ(groupSlotColorToken(groups, "nowhere"), "--color-cat-slot-other");
}

TEST(CategoryLook, EntriesShowTheirKindsIconInItsColour) {
  // The order matters here: housing is slot 1, food slot 2 and lifestyle slot 3. dining is in both
  // food and lifestyle, so an entry that names lifestyle gets slot 3. One that names housing,
  // which does not hold dining, falls back to the first group that does, food, and gets slot 2.
  const json::Document groups = json::parse(
      R"({"housing":["rent","home"],"food":["groceries","dining"],"lifestyle":["dining"]})");
  // The type decides first: income, withdrawals and transfers have a fixed icon and colour. Only
  // payments look at the category for the icon and at the groups for the colour, and these two are
  // independent, so travel has its plane without being in any group.
  const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
      {R"({"type":"income","category":"salary"})", "banknote", "var(--color-event-in)"},
      {R"({"type":"withdrawal","category":"atm"})", "currency-exchange",
       "var(--color-event-withdrawal)"},
      {R"({"type":"transfer"})", "currency-exchange", "var(--color-event-withdrawal)"},
      {R"({"type":"payment","category":"rent"})", "key", "var(--color-cat-slot-1)"},
      // The entry's own group when the category is in it, else the first.
      {R"({"type":"payment","category":"dining","group":"lifestyle"})", "utensils",
       "var(--color-cat-slot-3)"},
      {R"({"type":"payment","category":"dining","group":"housing"})", "utensils",
       "var(--color-cat-slot-2)"},
      // An icon but no group.
      {R"({"type":"payment","category":"travel"})", "plane", "var(--color-cat-slot-other)"},
      {R"({"type":"payment","category":"other-pet care"})", "dots-horizontal",
       "var(--color-cat-slot-other)"},
      {R"({"type":"payment","category":"pets"})", "receipt", "var(--color-cat-slot-other)"},
      {R"({"type":"payment","category":"untracked"})", "receipt", "var(--color-cat-slot-other)"},
  };
  for (const auto& [entry, icon, color] : cases) {
    const EntryLook look = entryLook(json::parse(entry), groups);
    EXPECT_EQ(look.icon, icon) << entry;
    EXPECT_EQ(look.color, color) << entry;
    // Every icon returned must also be a known one, including the receipt used for categories
    // without their own.
    EXPECT_TRUE(isCategoryIcon(look.icon)) << look.icon;
  }
}

TEST(CategoryLook, ChipsDrawTheIconOnlyForCategoriesWithOne) {
  // The chip uses the category's own colour and its soft variant, not the group slots used for
  // entries.
  const std::string groceries = categoryChip("groceries").markup();
  EXPECT_NE(groceries.find("color: var(--color-cat-groceries)"), std::string::npos);
  EXPECT_NE(groceries.find("background: var(--color-cat-groceries-soft)"), std::string::npos);
  EXPECT_NE(groceries.find("<svg"), std::string::npos);
  // A colour alone is not enough for a chip: atm has its own colour token and still gives empty
  // markup, just as pets does.
  EXPECT_TRUE(categoryChip("atm").markup().empty());
  EXPECT_TRUE(categoryChip("pets").markup().empty());
}

} // namespace
} // namespace quorrel::categories
