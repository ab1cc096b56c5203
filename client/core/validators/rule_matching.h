// The seam between the transaction validator and the matching of the household's category rules.
#pragma once

#include "client/core/json.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorrel {

// What the matching rules do to a new entry. Empty texts leave the entry's own value.
struct RuleMatch {
  std::string category;
  std::string payee;
  bool hidden = false;
  std::vector<std::string> tags; // appended after the entry's own tags
};

// The rules (other than import-only ones) that match a new entry, combined; nullopt when none
// matches. `entry` is the clean record as validated so far.
std::optional<RuleMatch> matchCategoryRules(const json::Value& entry, const json::Value& rules);

using RuleMatcher =
    std::function<std::optional<RuleMatch>(const json::Value& entry, const json::Value& rules)>;

} // namespace quorrel
