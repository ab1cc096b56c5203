// The matches of a search, their total and count, and the facet values that can still match.
#pragma once

#include "client/money/find/figures/find_filters.h"

#include <string>
#include <vector>

namespace quorrel::find {

struct FindResults {
  std::vector<const FindItem*> matches; // newest first
  double total = 0;                     // the signed values of every match
};

FindResults findMatches(const std::vector<FindItem>& items, const ActiveFilters& active);

struct Facets {
  std::vector<std::string> groups;     // alphabetical
  std::vector<std::string> categories; // alphabetical, `other` last
  std::vector<std::string> tags;       // alphabetical
};

// Groups and categories of items (transfers aside) that pass the type and tag filters and the
// other of group or category; tags of transactions that pass type, group and category. A chosen
// value stays listed. Nothing else narrows them.
Facets findFacets(const std::vector<FindItem>& items, const ActiveFilters& active);

// "1 entry", "2 entries".
std::string countText(std::size_t count);

} // namespace quorrel::find
