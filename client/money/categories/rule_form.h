// The rule editor's working copy as the form holds it: one row of typed texts per rule, read from
// the saved list or from a posted form, and checked into the list the rules operation saves.
#pragma once

#include "client/core/json.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorrel::categories {

struct RuleRow {
  std::string id;
  std::string field = "payee"; // `payee` or `description`
  std::string op = "contains"; // `contains`, `equals` or `regex`
  std::string value;
  std::string amountMin;
  std::string amountMax;
  std::string accountId; // empty: any account
  std::string category;
  std::string renamePayee;
  std::string addTags; // as typed: comma separated
  bool hideFromSpending = false;
  std::string scope = "all"; // `all`, `manual` or `import`
  bool enabled = true;
};

// The saved rules as rows: the category shown is the one the rule sets (`setCategory` before
// `category`), the payee the one it gives (`renamePayee` before the older `payee`).
std::vector<RuleRow> ruleRowsOf(const json::Value& categoryRules);

// A posted form's rows: each `rule` field names a row's index, whose fields are `r{index}.field`
// and so on; a check box is on when its field is present.
using FormFields = std::vector<std::pair<std::string, std::string>>;
std::vector<RuleRow> ruleRowsOfForm(const FormFields& form);

// The name of a row's field in the form: "r3.value".
std::string ruleFieldName(std::size_t index, std::string_view field);

// A new rule: `payee` `contains` an empty text, setting the first spending category (`other`
// when there is none).
RuleRow newRuleRow(std::string id, const json::Value& settings);

// The tags of the tag box: split at commas, trimmed, lower-cased, repeats dropped.
std::vector<std::string> typedTags(std::string_view text);
// An amount box's bound: nothing when empty, not a number or negative.
std::optional<double> typedBound(std::string_view text);

// The rows checked for saving: the rules list for the operation, or the messages of the fields
// that refuse it (by form field name). A pattern the matcher cannot run is refused, and so is an
// amount range whose lowest bound lies above its highest, which no entry could match.
struct RuleCheck {
  json::Document rules{rapidjson::kArrayType};
  std::map<std::string, std::string, std::less<>> errors;
};
RuleCheck checkRuleRows(const std::vector<RuleRow>& rows);

} // namespace quorrel::categories
