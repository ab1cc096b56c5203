// The drawings of the category icons (`basket`, `utensils`, …, `banknote`, `receipt`), in the
// same 24 × 24 stroke style as the app's other icons.
#pragma once

#include "client/web/view_data.h"

#include <string_view>

namespace quorrel::categories {

// Decorative inline SVG (aria-hidden); an unknown name draws the `receipt` icon.
web::Html categoryIconSvg(std::string_view icon);

// True for every icon drawn here.
bool isCategoryIcon(std::string_view icon);

} // namespace quorrel::categories
