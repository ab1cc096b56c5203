// The matches of a search and the facet values still on offer.
#include "client/money/find/figures/find_results.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_set>

namespace quorrel::find {

// Keeps the order of the items, so the matches stay newest first. The results point into the given
// vector, which must outlive them and stay unchanged. Income of 100, a payment of 30 and a
// transfer of 50 give three matches and a total of 70.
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

std::vector<std::string> listed(const std::unordered_set<std::string_view>& values,
                                const std::string& chosen) {
  // The set sorts the values and copies them into strings of its own, so the lists no longer
  // depend on the items.
  std::set<std::string> sorted(values.begin(), values.end());
  if (!chosen.empty()) sorted.insert(chosen);
  // Pairs without a group or category add an empty value, which is no choice to offer.
  sorted.erase("");
  return {sorted.begin(), sorted.end()};
}

bool contains(const std::vector<std::string>& values, std::string_view value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The filter's words differ from the stored types: "spent" means payment and "transfer" means
// withdrawal. One shared tag is enough to pass. With withTags false the tags are ignored, which
// findFacets needs for its tag list.
bool typeAndTagsPass(const FindItem& item, const FindFilters& filters, bool withTags) {
  if (filters.type == "income" && item.type != "income") return false;
  if (filters.type == "spent" && item.type != "payment") return false;
  if (filters.type == "transfer" && item.type != "withdrawal") return false;
  if (withTags && !filters.tags.empty() &&
      std::none_of(filters.tags.begin(), filters.tags.end(),
                   [&item](const std::string& tag) { return contains(item.tags, tag); }))
    return false;
  return true;
}

} // namespace

// Only the type, tags, group and category narrow the facets: the search text, dates, account and
// amounts do not, so the lists stay put while the person types.
Facets findFacets(const std::vector<FindItem>& items, const ActiveFilters& active) {
  const FindFilters& filters = active.filters;
  std::unordered_set<std::string_view> groups, categories, tags;
  for (const FindItem& item : items) {
    if (item.kind == "transfer" || !typeAndTagsPass(item, filters, false)) continue;
    const bool tagsPass = typeAndTagsPass(item, filters, true);
    bool pairPasses = false;
    // Each list ignores its own filter, so other choices stay visible. With group "trip" chosen
    // and pairs {food, trip} and {home, ""}, both groups are collected but only food joins the
    // categories. Group and category must fit in the same pair for pairPasses.
    for (const CategoryPair& pair : item.pairs) {
      const bool groupFits = filters.group.empty() || pair.group == filters.group;
      const bool categoryFits = filters.category.empty() || pair.category == filters.category;
      if (tagsPass && categoryFits) groups.insert(pair.group);
      if (tagsPass && groupFits) categories.insert(pair.category);
      pairPasses = pairPasses || (groupFits && categoryFits);
    }
    // tagsPass is left out here on purpose of the tag list: choosing one tag doesn't hide the
    // others that could be added to it.
    if (item.kind == "txn" && pairPasses)
      for (const std::string& tag : item.tags)
        tags.insert(tag);
  }
  Facets facets;
  facets.groups = listed(groups, filters.group);
  facets.categories = listed(categories, filters.category);
  // The partition is stable, so the categories before "other" stay alphabetical.
  std::stable_partition(facets.categories.begin(), facets.categories.end(),
                        [](const std::string& category) { return category != "other"; });
  // Chosen tags stay listed even when no item that passes carries them, so they can still be
  // unticked.
  for (const std::string& tag : filters.tags)
    tags.insert(tag);
  facets.tags = listed(tags, "");
  return facets;
}

std::string countText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

} // namespace quorrel::find
