// Re-applying the saved rules to entries already in the household ("Apply to existing
// transactions"), computed as a list of changes so the count can be shown before anything is
// written.
#pragma once

#include "client/core/json.h"
#include "client/core/rules/rule_list.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quorrel {

// An entry as the rules would leave it.
struct RuleChange {
  std::size_t index = 0; // position in the transaction list
  std::string id;
  std::string category;
  std::string payee; // empty when the entry had none and no rule gives one
  bool hidden = false;
  std::vector<std::string> tags;
};

// The entries the manual rules would change, in list order. Withdrawals and entries in a reserved
// category (ATM, interest, and the reconciliation entries of `untracked`) are never touched. An
// entry changes when the rules give another category or payee, hide it, or add a tag it lacks;
// running the result through `applyRuleChange` and computing again gives no change.
std::vector<RuleChange> ruleBackfillChanges(const json::Value& transactions, const RuleList& rules);

// The entry rewritten with the change: its other fields as they were, `hidden` only when true.
json::Value applyRuleChange(const json::Value& entry, const RuleChange& change,
                            json::Allocator& allocator);

} // namespace quorrel
