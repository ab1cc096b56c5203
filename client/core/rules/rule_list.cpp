// Reading the rule list once for many matches.
#include "client/core/rules/rule_list.h"

#include <algorithm>

namespace quorrel {

// Turns stored rule records into rules paired with a ready matcher, skipping unreadable ones and
// keeping list order; only() then copies out a subset by id, ignoring ids it does not know.
RuleList::RuleList(const json::Value& rules) {
  if (!rules.IsArray()) return;
  rules_.reserve(rules.Size());
  for (const json::Value& record : rules.GetArray()) {
    std::optional<CategoryRule> rule = readCategoryRule(record);
    if (!rule) continue;
    // Built before the rule is moved from on the next line, since it reads the rule's value.
    TextMatcher matcher(rule->op, rule->value);
    rules_.push_back({std::move(*rule), std::move(matcher)});
  }
}

RuleList RuleList::only(std::span<const std::string> ids) const {
  RuleList chosen;
  for (const PreparedRule& prepared : rules_)
    if (std::find(ids.begin(), ids.end(), prepared.rule.id) != ids.end())
      chosen.rules_.push_back(prepared);
  return chosen;
}

} // namespace quorrel
