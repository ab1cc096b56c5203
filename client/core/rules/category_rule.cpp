// Reading, writing and cleaning category rules.
#include "client/core/rules/category_rule.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/tags.h"

#include <cmath>

namespace quorrel {
namespace {

// A text member trimmed; empty when absent, blank or not a text.
std::string trimmedText(const json::Value& rule, std::string_view key) {
  return jsTrim(json::stringMember(rule, key));
}

// A missing, non-finite or negative number reads as no bound at all: -5 sets no limit, while 0 is
// kept as a real one.
std::optional<double> bound(const json::Value& rule, std::string_view key) {
  const std::optional<double> number = json::numberMember(rule, key);
  if (!number || !std::isfinite(*number) || *number < 0) return std::nullopt;
  return number;
}

// The comparison is exact, so "Import" with a capital reads as `All`, just as an absent scope
// does.
RuleScope readScope(std::string_view scope) {
  if (scope == "import") return RuleScope::Import;
  if (scope == "manual") return RuleScope::Manual;
  return RuleScope::All;
}

void addText(json::Value& record, std::string_view key, std::string_view text,
             json::Allocator& allocator) {
  record.AddMember(json::makeString(key, allocator), json::makeString(text, allocator), allocator);
}

void addOptionalText(json::Value& record, std::string_view key, std::string_view text,
                     json::Allocator& allocator) {
  if (!text.empty()) addText(record, key, text, allocator);
}

} // namespace

// Returns a reference into the rule itself, so the result must not outlive the rule or a change to
// its texts.
const std::string& CategoryRule::targetCategory() const {
  return setCategory.empty() ? category : setCategory;
}

const std::string& CategoryRule::targetPayee() const {
  return renamePayee.empty() ? payee : renamePayee;
}

std::optional<CategoryRule> readCategoryRule(const json::Value& record) {
  if (!record.IsObject()) return std::nullopt;
  CategoryRule rule;
  rule.id = std::string(json::stringMember(record, "id"));
  // Trimming comes before the emptiness check, so a category of blanks becomes empty and the rule
  // is dropped there.
  rule.category = jsLowerCase(trimmedText(record, "category"));
  if (rule.id.empty() || rule.category.empty()) return std::nullopt;
  // An absent field reads as `Description`, although the struct's own default is `Payee`; that
  // default applies only to rules not filled from a record.
  rule.field =
      json::stringMember(record, "field") == "payee" ? RuleField::Payee : RuleField::Description;
  rule.op = readMatchOperator(json::stringMember(record, "op"));
  // Unlike the payee or account, the value keeps its leading and trailing blanks.
  rule.value = std::string(json::stringMember(record, "value"));
  rule.payee = trimmedText(record, "payee");
  rule.setCategory = jsLowerCase(trimmedText(record, "setCategory"));
  rule.renamePayee = trimmedText(record, "renamePayee");
  rule.amountMin = bound(record, "amountMin");
  rule.amountMax = bound(record, "amountMax");
  rule.accountId = trimmedText(record, "accountId");
  if (const json::Value* tags = json::member(record, "addTags"))
    rule.addTags = normalizedTags(tagTexts(*tags));
  rule.hideFromSpending = json::isTrue(record, "hideFromSpending");
  const json::Value* enabled = json::member(record, "enabled");
  // Only a JSON `false` switches the rule off; an absent member, null, 0 or the text "false"
  // leaves it on.
  rule.enabled = enabled == nullptr || !enabled->IsFalse();
  rule.scope = readScope(json::stringMember(record, "scope"));
  return rule;
}

// Leaves out whatever `readCategoryRule` restores by itself: no `enabled` reads as true, no
// `scope` as `All`, no `hideFromSpending` as false. A change to a default on one side therefore
// needs the same change on the other. `field` is written in both cases.
json::Value writeCategoryRule(const CategoryRule& rule, json::Allocator& allocator) {
  json::Value record(rapidjson::kObjectType);
  addText(record, "id", rule.id, allocator);
  addText(record, "field", rule.field == RuleField::Payee ? "payee" : "description", allocator);
  addText(record, "op", matchOperatorName(rule.op), allocator);
  addText(record, "value", rule.value, allocator);
  addText(record, "category", rule.category, allocator);
  addOptionalText(record, "payee", rule.payee, allocator);
  addOptionalText(record, "setCategory", rule.setCategory, allocator);
  addOptionalText(record, "renamePayee", rule.renamePayee, allocator);
  // Tests whether a bound is present, not its value, so a bound of 0 is written too.
  if (rule.amountMin) record.AddMember("amountMin", json::Value(*rule.amountMin), allocator);
  if (rule.amountMax) record.AddMember("amountMax", json::Value(*rule.amountMax), allocator);
  addOptionalText(record, "accountId", rule.accountId, allocator);
  if (!rule.addTags.empty()) {
    json::Value tags(rapidjson::kArrayType);
    for (const std::string& tag : rule.addTags)
      tags.PushBack(json::makeString(tag, allocator), allocator);
    // RapidJSON moves the array into the record and leaves `tags` null, so it must be filled
    // before this call.
    record.AddMember("addTags", tags, allocator);
  }
  if (rule.hideFromSpending) record.AddMember("hideFromSpending", true, allocator);
  if (!rule.enabled) record.AddMember("enabled", false, allocator);
  if (rule.scope != RuleScope::All)
    addText(record, "scope", rule.scope == RuleScope::Import ? "import" : "manual", allocator);
  return record;
}

// Passes each record through `CategoryRule` and back, so members the struct does not hold are
// lost. The surviving rules keep their order, and two rules with the same `id` both stay.
json::Value cleanCategoryRules(const json::Value& rules, json::Allocator& allocator) {
  json::Value cleaned(rapidjson::kArrayType);
  if (!rules.IsArray()) return cleaned;
  for (const json::Value& record : rules.GetArray())
    if (const std::optional<CategoryRule> rule = readCategoryRule(record))
      cleaned.PushBack(writeCategoryRule(*rule, allocator), allocator);
  return cleaned;
}

} // namespace quorrel
