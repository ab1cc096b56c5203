// Matching of category rules against a new entry.
#include "client/core/validators/rule_matching.h"

#include "client/core/rules/manual_rules.h"

namespace quorrel {

std::optional<RuleMatch> matchCategoryRules(const json::Value& entry, const json::Value& rules) {
  const std::optional<RuleEffects> effects = manualRuleResult(entry, RuleList(rules));
  if (!effects) return std::nullopt;
  return RuleMatch{effects->category, effects->payee, effects->hidden, effects->tags};
}

} // namespace quorrel
