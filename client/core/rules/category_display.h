// How categories are shown: their order in lists and their icons.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorrel {

// Alphabetical in the household's locale (a BCP 47 tag), with `other` always last.
void sortCategoriesForDisplay(std::vector<std::string>& names, std::string_view localeTag);

// The icon name of a category's canonical form ("other-pet care" shows `dots-horizontal`); empty
// for reserved and unknown categories.
std::string_view categoryIcon(std::string_view category);

} // namespace quorrel
