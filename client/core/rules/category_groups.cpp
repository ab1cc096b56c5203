// Group lookups.
#include "client/core/rules/category_groups.h"

#include "client/core/document.h"
#include "client/core/json_access.h"

#include <algorithm>

namespace quorrel {
namespace {

// Answers which groups of a JSON group map contain a category, by scanning the map in member
// order. The lookups first reduce the category with `baseCategory` and pass the result to
// `listHolds`, which compares texts exactly, so a list entry in another spelling or case does not
// match. A group map that is not an object yields no group, and a list that is not an array holds
// nothing.
bool listHolds(const json::Value& list, std::string_view category) {
  if (!list.IsArray()) return false;
  return std::any_of(list.Begin(), list.End(), [&](const json::Value& name) {
    return name.IsString() && json::asStringView(name) == category;
  });
}

} // namespace

std::vector<std::string> groupsOfCategory(const json::Value& groups, std::string_view category) {
  std::vector<std::string> names;
  if (!groups.IsObject()) return names;
  const std::string_view canonical = baseCategory(category);
  for (const auto& group : groups.GetObject())
    if (listHolds(group.value, canonical)) names.emplace_back(json::asStringView(group.name));
  return names;
}

std::string firstGroupOf(const json::Value& groups, std::string_view category) {
  if (!groups.IsObject()) return {};
  const std::string_view canonical = baseCategory(category);
  for (const auto& group : groups.GetObject())
    if (listHolds(group.value, canonical)) return std::string(json::asStringView(group.name));
  return {};
}

std::string groupForEntry(const json::Value& groups, std::string_view category,
                          std::string_view entryGroup) {
  if (!entryGroup.empty()) {
    // An entry group that is absent from the map, or whose list lacks the category, is not
    // returned; the search then falls back to the map's order.
    const json::Value* list = json::member(groups, entryGroup);
    if (list != nullptr && listHolds(*list, baseCategory(category))) return std::string(entryGroup);
  }
  return firstGroupOf(groups, category);
}

} // namespace quorrel
