// The rules that run on a statement row: the first match decides alone.
#pragma once

#include "client/core/rules/rule_list.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel {

struct ImportRuleResult {
  std::string ruleId;
  std::string category;
  std::string payee; // empty when the rule renames nothing
};

// The first enabled rule (scope other than `manual`) whose text matches the row's payee, or its
// description for a `description` rule. An empty value is matched like any other: `contains`
// and `regex` match every row, `equals` only an empty text. Amounts, accounts, tags and hiding
// play no part here. nullopt when no rule matches.
std::optional<ImportRuleResult>
importRuleResult(std::string_view payee, std::string_view description, const RuleList& rules);

} // namespace quorrel
