// The household's category rules made ready for matching many entries or statement rows.
#pragma once

#include "client/core/json.h"
#include "client/core/rules/category_rule.h"
#include "client/core/rules/text_match.h"

#include <span>
#include <string>
#include <vector>

namespace quorrel {

struct PreparedRule {
  CategoryRule rule;
  TextMatcher matcher;
};

// Each rule is read as it would be saved (rules that would be dropped are skipped), so rules that
// reached the document without the editor match exactly as clean ones.
class RuleList {
public:
  RuleList() = default;
  // `rules` is `settings.categoryRules`; anything but a list holds no rules.
  explicit RuleList(const json::Value& rules);

  // Only the rules with these ids, in list order.
  RuleList only(std::span<const std::string> ids) const;

  std::span<const PreparedRule> rules() const { return rules_; }
  bool empty() const { return rules_.empty(); }

private:
  std::vector<PreparedRule> rules_;
};

} // namespace quorrel
