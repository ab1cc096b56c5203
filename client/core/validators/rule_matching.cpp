// Matching of category rules against a new entry.
#include "client/core/validators/rule_matching.h"

namespace quorrel {

// The rule matcher lives here; until it is built, no rule matches.
std::optional<RuleMatch> matchCategoryRules(const json::Value&, const json::Value&) {
  return std::nullopt;
}

} // namespace quorrel
