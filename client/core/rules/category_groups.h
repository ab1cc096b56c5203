// Looking categories up in the household's group map (`categoryGroups`: group name to a list of
// canonical category names). A category may sit in several groups; the map's order decides which
// comes first.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel {

// Every group whose list holds the category's canonical form, in the map's order.
std::vector<std::string> groupsOfCategory(const json::Value& groups, std::string_view category);
// The first of those; empty when the category is in no group.
std::string firstGroupOf(const json::Value& groups, std::string_view category);
// The entry's own group when it is one of the category's groups, else the first group.
std::string groupForEntry(const json::Value& groups, std::string_view category,
                          std::string_view entryGroup);

} // namespace quorrel
