// Category colours, group slots and entry icons.
#include "client/money/categories/category_look.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/rules/category_display.h"
#include "client/core/rules/category_groups.h"
#include "client/money/categories/category_icons.h"

#include <array>

namespace quorrel::categories {
namespace {

// Turns a category or an entry into an icon name and CSS colour tokens, and builds the chip markup
// from them. A category chip takes its colour from the category itself, while an entry takes it
// from the position of its group in the group map. Names that have no colour of their own end up
// at `other`, so the token built from a category is one of a fixed set.
constexpr std::array<std::string_view, 10> kColoured{
    "groceries", "rent",   "utilities", "transport", "gas",
    "dining",    "health", "atm",       "untracked", "other"};
constexpr std::size_t kSlots = 7;

// The result is the table's own entry and not the caller's text, so a household's category name
// never becomes part of a token.
std::string_view colourName(std::string_view category) {
  const std::string_view canonical = baseCategory(category);
  for (std::string_view name : kColoured)
    if (name == canonical) return name;
  return "other";
}

std::string var(const std::string& token) {
  return "var(" + token + ")";
}

// Without a background of its own, the chip is tinted with its colour by the style sheet.
web::Html chip(std::string_view icon, const std::string& color, const std::string& background) {
  // The colours come from the fixed tokens above, never from the household's text.
  std::string style = "color: " + color;
  if (!background.empty()) style += "; background: " + background;
  return web::Html(R"(<span class="category-chip)" +
                   std::string(background.empty() ? " category-chip-tinted" : "") + R"(" style=")" +
                   style + R"(">)" + categoryIconSvg(icon).markup() + "</span>");
}

} // namespace

std::string categoryColorToken(std::string_view category) {
  return "--color-cat-" + std::string(colourName(category));
}

std::string categorySoftColorToken(std::string_view category) {
  return categoryColorToken(category) + "-soft";
}

std::string groupSlotColorToken(const json::Value& groups, std::string_view group) {
  if (!group.empty() && groups.IsObject()) {
    std::size_t position = 0;
    for (const auto& member : groups.GetObject()) {
      // Positions count from 1: the third group gives slot 3, and the eighth raises `position` to
      // 8 and stops the search, so it falls through to the shared slot. Reordering the map
      // therefore changes colours.
      if (++position > kSlots) break;
      if (json::asStringView(member.name) == group)
        return "--color-cat-slot-" + std::to_string(position);
    }
  }
  return "--color-cat-slot-other";
}

EntryLook entryLook(const json::Value& entry, const json::Value& groups) {
  const std::string_view type = json::stringMember(entry, "type");
  // The type is tested before the category, so an income or a transfer that also has a category
  // keeps the icon of its type.
  if (type == "income") return {"banknote", var("--color-event-in")};
  if (type == "transfer" || type == "withdrawal")
    return {"currency-exchange", var("--color-event-withdrawal")};
  const std::string_view category = json::stringMember(entry, "category");
  const std::string_view icon = categoryIcon(category);
  // Covers a missing category as well as one without an icon; the group is not looked up, so even
  // a grouped entry gets the neutral colour.
  if (icon.empty()) return {"receipt", var("--color-cat-slot-other")};
  const std::string group = groupForEntry(groups, category, json::stringMember(entry, "group"));
  return {icon, var(groupSlotColorToken(groups, group))};
}

web::Html categoryChip(std::string_view category) {
  const std::string_view icon = categoryIcon(category);
  if (icon.empty()) return {};
  return chip(icon, var(categoryColorToken(category)), var(categorySoftColorToken(category)));
}

web::Html entryChip(const EntryLook& look) {
  // The empty background makes `chip` add the tinted class.
  return chip(look.icon, look.color, {});
}

} // namespace quorrel::categories
