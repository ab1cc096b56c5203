// The rules that run on an entry made in the client (the entry form, batch entry, itemising):
// every matching rule adds its effect.
#pragma once

#include "client/core/json.h"
#include "client/core/rules/rule_list.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel {

struct RuleEffects {
  std::string category; // empty: the entry keeps its own
  std::string payee;    // empty: the entry keeps its own
  bool hidden = false;
  std::vector<std::string> tags; // to follow the entry's own tags
};

// The combined effect of the rules (scope other than `import`) that match the entry, read from
// its `payee`, `note`, `amount` and `accountId`; nullopt when none matches. A rule matches when
// it is enabled, the amount lies within its bounds, the account is its account (when it names
// one) and, when its value is not empty, its text matches: the payee, or for a `description`
// rule the payee and note joined by a blank. In list order: the first non-reserved category,
// the first payee, every tag once, and hidden when any rule hides.
std::optional<RuleEffects> manualRuleResult(const json::Value& entry, const RuleList& rules);

} // namespace quorrel
