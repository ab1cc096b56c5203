// Reading rule rows from the saved list and from the form, and checking them.
#include "client/money/categories/rule_form.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/rules/category_rule.h"
#include "client/core/rules/pattern_check.h"

#include <algorithm>
#include <cmath>

namespace quorrel::categories {
namespace {

// Turns saved rules and posted form fields into the same rows of text, and turns such rows back
// into a JSON list of rules. Both readers fill in the same row type, so what follows need not know
// where a row came from. The check parses the typed amounts and tags again and files each message
// under a form field name built from the row's position. Rows must therefore keep their order
// between the check and the display of its messages.
std::string_view scopeName(RuleScope scope) {
  return scope == RuleScope::Import ? "import" : scope == RuleScope::Manual ? "manual" : "all";
}

// An absent bound becomes empty text, which typedBound reads back as absent. A bound of zero stays
// visible as "0" and so survives the round trip.
std::string boundText(const std::optional<double>& bound) {
  return bound ? jsNumberToString(*bound) : std::string();
}

// The tags `food` and `trip` become "food, trip". typedTags trims the space after the comma, so it
// reads the same two back.
std::string joined(const std::vector<std::string>& tags) {
  std::string text;
  for (const std::string& tag : tags)
    text += (text.empty() ? "" : ", ") + tag;
  return text;
}

// One of the offered values, else the first.
std::string oneOf(std::string_view value, std::initializer_list<std::string_view> allowed) {
  for (std::string_view choice : allowed)
    if (choice == value) return std::string(choice);
  // A field missing from the form arrives here as empty text and gets the first choice as its
  // default. The list must not be empty, since its first element is read without a check.
  return std::string(*allowed.begin());
}

void addText(json::Value& rule, std::string_view key, std::string_view text,
             json::Allocator& allocator) {
  json::setMember(rule, key, text, allocator);
}

} // namespace

std::vector<RuleRow> ruleRowsOf(const json::Value& categoryRules) {
  std::vector<RuleRow> rows;
  if (!categoryRules.IsArray()) return rows;
  for (const json::Value& stored : categoryRules.GetArray()) {
    const std::optional<CategoryRule> rule = readCategoryRule(stored);
    // An entry that readCategoryRule turns down gets no row, so a row's position can differ from
    // the rule's place in the saved list.
    if (!rule) continue;
    RuleRow row;
    row.id = rule->id;
    row.field = rule->field == RuleField::Payee ? "payee" : "description";
    row.op = std::string(matchOperatorName(rule->op));
    row.value = rule->value;
    row.amountMin = boundText(rule->amountMin);
    row.amountMax = boundText(rule->amountMax);
    row.accountId = rule->accountId;
    row.category = rule->targetCategory();
    row.renamePayee = rule->targetPayee();
    row.addTags = joined(rule->addTags);
    row.hideFromSpending = rule->hideFromSpending;
    row.scope = std::string(scopeName(rule->scope));
    row.enabled = rule->enabled;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string ruleFieldName(std::size_t index, std::string_view field) {
  return "r" + std::to_string(index) + "." + std::string(field);
}

std::vector<RuleRow> ruleRowsOfForm(const FormFields& form) {
  // Finds the first field of that name by scanning the whole form. The pointer keeps an absent
  // field (nullptr) apart from one present with empty text, which the check boxes below depend on.
  auto value = [&](const std::string& name) -> const std::string* {
    for (const auto& [key, text] : form)
      if (key == name) return &text;
    return nullptr;
  };
  std::vector<RuleRow> rows;
  // Rows follow the order of the `rule` fields, not their numbers. With `rule=2` before `rule=0`,
  // the first row is read from `r2.` fields and the second from `r0.` fields, so gaps in the
  // numbering do not matter. From then on a row is known by its position, not by the posted
  // number.
  for (const auto& [key, index] : form) {
    if (key != "rule") continue;
    auto text = [&](std::string_view field) {
      const std::string* found = value("r" + index + "." + std::string(field));
      return found ? *found : std::string();
    };
    RuleRow row;
    row.id = text("id");
    // A missing or unknown choice falls back to the first one listed. For the field, the operator
    // and the scope that is also the default in RuleRow, so keep those first when adding choices.
    row.field = oneOf(text("field"), {"payee", "description"});
    row.op = oneOf(text("op"), {"contains", "equals", "regex"});
    row.value = text("value");
    row.amountMin = text("amountMin");
    row.amountMax = text("amountMax");
    row.accountId = text("accountId");
    row.category = text("category");
    row.renamePayee = text("renamePayee");
    row.addTags = text("addTags");
    // Only the field's presence counts; its text is ignored, so even an empty value means on.
    row.hideFromSpending = value("r" + index + ".hideFromSpending") != nullptr;
    row.scope = oneOf(text("scope"), {"all", "manual", "import"});
    row.enabled = value("r" + index + ".enabled") != nullptr;
    rows.push_back(std::move(row));
  }
  return rows;
}

RuleRow newRuleRow(std::string id, const json::Value& settings) {
  RuleRow row;
  row.id = std::move(id);
  row.category = "other";
  // Entries that are not strings, or are empty, are passed over: a list of null, "" and "rent"
  // gives `rent`. If nothing usable is found, the `other` set above stays.
  if (const json::Value* categories = json::arrayMember(settings, "categories"))
    for (const json::Value& name : categories->GetArray())
      if (name.IsString() && name.GetStringLength() > 0) {
        row.category = std::string(json::asStringView(name));
        break;
      }
  return row;
}

// "Food, ,food,Trip" gives `food` and `trip`: the blank piece is skipped, and the second `food` is
// found to be a repeat because it is compared after lower-casing.
std::vector<std::string> typedTags(std::string_view text) {
  std::vector<std::string> tags;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    std::string tag = jsLowerCase(jsTrim(text.substr(0, comma)));
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end())
      tags.push_back(std::move(tag));
    // The last piece has no comma after it and must end the loop here. Adding 1 to npos would wrap
    // to 0 and read the same text again without end.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return tags;
}

std::optional<double> typedBound(std::string_view text) {
  // Blank text is settled before the conversion, because JavaScript's number rules read it as 0,
  // and zero is a valid bound.
  if (jsTrim(text).empty()) return std::nullopt;
  const double bound = jsNumber(text);
  if (!std::isfinite(bound) || bound < 0) return std::nullopt;
  return bound;
}

// Every row is built into the list, even one that has a message, so the caller must look at the
// errors before using the rules. The values are allocated from the list's own allocator and live
// as long as the result does.
RuleCheck checkRuleRows(const std::vector<RuleRow>& rows) {
  RuleCheck check;
  auto& allocator = check.rules.GetAllocator();
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const RuleRow& row = rows[index];
    // Only a `regex` value is run as a pattern; `contains` and `equals` take any text.
    if (row.op == "regex")
      if (std::optional<std::string> refusal = patternRefusal(row.value))
        check.errors.emplace(ruleFieldName(index, "value"), std::move(*refusal));
    // The operation drops a rule without a category; the editor says so instead.
    if (jsTrim(row.category).empty())
      check.errors.emplace(ruleFieldName(index, "category"), "Choose a category for this rule.");
    const std::optional<double> low = typedBound(row.amountMin);
    const std::optional<double> high = typedBound(row.amountMax);
    // Equal bounds pass, as 20 to 20 still matches an amount of 20. With 50 and 20 the message
    // goes to the upper box, and with one box empty there is nothing to compare.
    if (low && high && *low > *high)
      check.errors.emplace(ruleFieldName(index, "amountMax"),
                           "The highest amount is below the lowest, so no entry could match.");

    json::Value rule(rapidjson::kObjectType);
    addText(rule, "id", row.id, allocator);
    addText(rule, "field", row.field, allocator);
    addText(rule, "op", row.op, allocator);
    addText(rule, "value", row.value, allocator);
    addText(rule, "category", row.category, allocator);
    // From here on a key is written only when the row differs from the default. An enabled rule of
    // scope `all` with no tags gets none of the keys `enabled`, `scope` and `addTags`.
    if (!jsTrim(row.renamePayee).empty()) addText(rule, "renamePayee", row.renamePayee, allocator);
    if (low) json::setMember(rule, "amountMin", *low, allocator);
    if (high) json::setMember(rule, "amountMax", *high, allocator);
    if (!row.accountId.empty()) addText(rule, "accountId", row.accountId, allocator);
    if (const std::vector<std::string> tags = typedTags(row.addTags); !tags.empty()) {
      json::Value list(rapidjson::kArrayType);
      // Passing the allocator makes each value copy its characters. The tags vector ends with this
      // block, so values that merely pointed into it would dangle.
      for (const std::string& tag : tags)
        list.PushBack(json::Value(tag.c_str(), static_cast<json::SizeType>(tag.size()), allocator),
                      allocator);
      rule.AddMember("addTags", std::move(list), allocator);
    }
    if (row.hideFromSpending) json::setMemberBool(rule, "hideFromSpending", true, allocator);
    if (!row.enabled) json::setMemberBool(rule, "enabled", false, allocator);
    if (row.scope != "all") addText(rule, "scope", row.scope, allocator);
    check.rules.PushBack(std::move(rule), allocator);
  }
  return check;
}

} // namespace quorrel::categories
