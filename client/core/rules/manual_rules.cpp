// Matching manual rules against an entry.
#include "client/core/rules/manual_rules.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/tags.h"

#include <limits>

namespace quorrel {
namespace {

// Combines the effects of all the rules that match one entry. `manualRuleResult` reads the entry
// once, building the `description` text with `payeeAndNote`, then tests each rule's amount,
// account and finally its text. The first usable category and payee win, while tags and hiding add
// up over the whole list.
std::string payeeAndNote(std::string_view payee, std::string_view note) {
  std::string text(payee);
  if (!text.empty() && !note.empty()) text += ' ';
  text += note;
  return text;
}

} // namespace

std::optional<RuleEffects> manualRuleResult(const json::Value& entry, const RuleList& rules) {
  const std::string_view payee = json::stringMember(entry, "payee");
  const std::string_view accountId = json::stringMember(entry, "accountId");
  // A missing amount becomes NaN, for which both bound comparisons below are false, so such an
  // entry passes any bounds.
  const double amount =
      json::numberMember(entry, "amount").value_or(std::numeric_limits<double>::quiet_NaN());
  const MatchText payeeText{std::string(payee)};
  const MatchText descriptionText{payeeAndNote(payee, json::stringMember(entry, "note"))};

  bool matched = false;
  RuleEffects effects;
  std::vector<std::string> tags;
  for (const PreparedRule& prepared : rules.rules()) {
    const CategoryRule& rule = prepared.rule;
    if (!rule.enabled || rule.scope == RuleScope::Import) continue;
    // Bounds are inclusive: with a minimum of 10, an amount of 10 passes and 9.99 does not.
    if (rule.amountMin && amount < *rule.amountMin) continue;
    if (rule.amountMax && amount > *rule.amountMax) continue;
    if (!rule.accountId.empty() && rule.accountId != accountId) continue;
    if (!rule.value.empty() &&
        !prepared.matcher.matches(rule.field == RuleField::Payee ? payeeText : descriptionText))
      continue;

    matched = true;
    const std::string& category = rule.targetCategory();
    // A reserved category leaves the slot empty, so a later matching rule can still fill it.
    if (effects.category.empty() && !isReservedCategory(category)) effects.category = category;
    if (effects.payee.empty()) effects.payee = rule.targetPayee();
    tags.insert(tags.end(), rule.addTags.begin(), rule.addTags.end());
    effects.hidden = effects.hidden || rule.hideFromSpending;
  }
  // Needs its own flag because a matching rule may add nothing, for example when its category is
  // reserved; the caller then gets empty effects rather than nullopt.
  if (!matched) return std::nullopt;
  effects.tags = normalizedTags(tags);
  return effects;
}

} // namespace quorrel
