// Category order and icons.
#include "client/core/rules/category_display.h"

#include "client/core/document.h"
#include "client/core/rules/locale_order.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quorrel {
namespace {

// Orders category names for lists and finds their icons in a fixed table. The two treat the Other
// family differently: the sort puts only the exact name `other` last, while the icon lookup goes
// by canonical form, so "other-pet care" is sorted among the ordinary names yet shows the icon of
// `other`.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kIcons = {{
    {"groceries", "basket"},
    {"dining", "utensils"},
    {"rent", "key"},
    {"utilities", "bolt"},
    {"transport", "car"},
    {"gas", "fuel-pump"},
    {"health", "pill"},
    {"insurance", "umbrella"},
    {"subscriptions", "recurring-payment"},
    {"shopping", "shopping-bag"},
    {"entertainment", "ticket"},
    {"travel", "plane"},
    {"education", "graduation-cap"},
    {"childcare", "baby"},
    {"personal", "avatar"},
    {"home", "wrench"},
    {"gifts", "gift"},
    {"fees", "coins"},
    {"taxes", "pie-slice"},
    {"other", "dots-horizontal"},
}};

} // namespace

void sortCategoriesForDisplay(std::vector<std::string>& names, std::string_view localeTag) {
  const LocaleOrder order(localeTag);
  auto before = [&](const std::string& left, const std::string& right) {
    const bool leftOther = left == "other";
    const bool rightOther = right == "other";
    // When just one side is `other`, the left goes first only if the right is the `other`; two
    // equal sides go on to the locale order.
    if (leftOther != rightOther) return rightOther;
    return order.less(left, right);
  };
  // Stable, so names the locale ranks as equal keep the order they came in.
  std::stable_sort(names.begin(), names.end(), before);
}

std::string_view categoryIcon(std::string_view category) {
  const std::string_view canonical = baseCategory(category);
  for (const auto& [name, icon] : kIcons)
    if (name == canonical) return icon;
  return {};
}

} // namespace quorrel
