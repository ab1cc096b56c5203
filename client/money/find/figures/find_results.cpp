// The matches of a search and the facet values still on offer.
#include "client/money/find/figures/find_results.h"

#include <algorithm>
#include <set>

namespace quorrel::find {

FindResults findMatches(const std::vector<FindItem>& items, const ActiveFilters& active) {
  FindResults results;
  for (const FindItem& item : items)
    if (passes(item, active)) {
      results.matches.push_back(&item);
      results.total += item.signedValue;
    }
  return results;
}

namespace {

std::vector<std::string> listed(std::set<std::string> values, const std::string& chosen) {
  if (!chosen.empty()) values.insert(chosen);
  values.erase("");
  return {values.begin(), values.end()};
}

// The group test alone, or the category test alone, for offering the other facet.
bool pairPasses(const FindItem& item, const std::string& group, const std::string& category) {
  return std::any_of(item.pairs.begin(), item.pairs.end(), [&](const CategoryPair& pair) {
    return (group.empty() || pair.group == group) &&
           (category.empty() || pair.category == category);
  });
}

} // namespace

Facets findFacets(const std::vector<FindItem>& items, const ActiveFilters& active) {
  const FindFilters& filters = active.filters;
  std::set<std::string> groups, categories, tags;
  for (const FindItem& item : items) {
    if (item.kind != "transfer" && passes(item, active, Skip::GroupCategory)) {
      for (const CategoryPair& pair : item.pairs) {
        if (filters.category.empty() || pair.category == filters.category)
          groups.insert(pair.group);
        if (filters.group.empty() || pair.group == filters.group) categories.insert(pair.category);
      }
    }
    if (item.kind == "txn" && passes(item, active, Skip::Tags) &&
        pairPasses(item, filters.group, filters.category))
      tags.insert(item.tags.begin(), item.tags.end());
  }
  Facets facets;
  facets.groups = listed(std::move(groups), filters.group);
  facets.categories = listed(std::move(categories), filters.category);
  std::stable_partition(facets.categories.begin(), facets.categories.end(),
                        [](const std::string& category) { return category != "other"; });
  std::set<std::string> chosenTags(tags);
  chosenTags.insert(filters.tags.begin(), filters.tags.end());
  chosenTags.erase("");
  facets.tags = {chosenTags.begin(), chosenTags.end()};
  return facets;
}

std::string countText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

} // namespace quorrel::find
