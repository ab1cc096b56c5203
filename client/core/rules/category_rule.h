// A category rule as the household stores it (`settings.categoryRules`), and its cleaning on save.
#pragma once

#include "client/core/json.h"
#include "client/core/rules/text_match.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel {

enum class RuleField { Payee, Description };
// Where a rule runs: everywhere, only on statement rows, or only on entries made in the client.
enum class RuleScope { All, Import, Manual };

struct CategoryRule {
  std::string id;
  RuleField field = RuleField::Payee;
  MatchOperator op = MatchOperator::Contains;
  std::string value; // may be empty
  std::string category;
  std::string payee; // older name of `renamePayee`
  std::string setCategory;
  std::string renamePayee;
  std::optional<double> amountMin;
  std::optional<double> amountMax;
  std::string accountId;
  std::vector<std::string> addTags;
  bool hideFromSpending = false;
  bool enabled = true;
  RuleScope scope = RuleScope::All;

  // `setCategory` overrides `category`; `renamePayee` overrides `payee`.
  const std::string& targetCategory() const;
  const std::string& targetPayee() const;
};

// The rule as it is saved: none without an `id` or a non-blank `category`. A `field` other than
// `payee` is `description`, an `op` other than `equals` or `regex` is `contains`, a `scope` other
// than `import` or `manual` is every scope, and only `false` disables. Categories are trimmed and
// lower-cased, other texts trimmed and kept only when non-blank, amounts only when finite and 0 or
// more, tags through the tag rules. Members of the wrong type read as absent.
std::optional<CategoryRule> readCategoryRule(const json::Value& rule);
// The rule's record, in the stored field order, optional fields only when set.
json::Value writeCategoryRule(const CategoryRule& rule, json::Allocator& allocator);

// The list as saved: every rule cleaned, rules that cannot be kept dropped. Always a list.
json::Value cleanCategoryRules(const json::Value& rules, json::Allocator& allocator);

} // namespace quorrel
