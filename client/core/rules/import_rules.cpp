// Matching import rules against a statement row.
#include "client/core/rules/import_rules.h"

namespace quorrel {

// Walks the rules in list order and returns at the first enabled one that matches, so moving a
// rule can change a row's result. The payee and description are wrapped for matching once, before
// the loop.
std::optional<ImportRuleResult>
importRuleResult(std::string_view payee, std::string_view description, const RuleList& rules) {
  const MatchText payeeText{std::string(payee)};
  const MatchText descriptionText{std::string(description)};
  for (const PreparedRule& prepared : rules.rules()) {
    const CategoryRule& rule = prepared.rule;
    if (!rule.enabled || rule.scope == RuleScope::Manual) continue;
    if (prepared.matcher.matches(rule.field == RuleField::Payee ? payeeText : descriptionText))
      return ImportRuleResult{rule.id, rule.targetCategory(), rule.targetPayee()};
  }
  return std::nullopt;
}

} // namespace quorrel
