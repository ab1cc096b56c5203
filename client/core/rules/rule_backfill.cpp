// The changes the rules would make to existing entries.
#include "client/core/rules/rule_backfill.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/rules/manual_rules.h"
#include "client/core/tags.h"

#include <algorithm>

namespace quorrel {
namespace {

// Reconciliation entries are left alone as well: their category is what marks them.
bool rulesMayTouch(const json::Value& entry) {
  return json::stringMember(entry, "type") != "withdrawal" &&
         !isReservedCategory(baseCategory(json::stringMember(entry, "category")));
}

// Items that are not strings are skipped. The texts are left as stored, so the comparison in
// ruleBackfillChanges is against what the entry really holds.
std::vector<std::string> storedTags(const json::Value& entry) {
  std::vector<std::string> tags;
  if (const json::Value* list = json::arrayMember(entry, "tags"))
    for (const json::Value& tag : list->GetArray())
      if (tag.IsString()) tags.emplace_back(json::asStringView(tag));
  return tags;
}

bool hasTag(const std::vector<std::string>& tags, const std::string& tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

} // namespace

std::vector<RuleChange> ruleBackfillChanges(const json::Value& transactions,
                                            const RuleList& rules) {
  std::vector<RuleChange> changes;
  if (!transactions.IsArray() || rules.empty()) return changes;
  // Counted by index because the change records the position in the full list, skipped entries
  // included. The positions hold as long as the list is not reordered or shortened.
  for (json::SizeType index = 0; index < transactions.Size(); ++index) {
    const json::Value& entry = transactions[index];
    if (!entry.IsObject() || !rulesMayTouch(entry)) continue;
    const std::optional<RuleEffects> effects = manualRuleResult(entry, rules);
    if (!effects) continue;

    // Filled with the complete end state rather than the differences, so applyRuleChange needs
    // neither the rules nor a second match.
    RuleChange change;
    change.index = index;
    change.id = std::string(json::stringMember(entry, "id"));
    const std::string_view category = json::stringMember(entry, "category");
    const std::string_view payee = json::stringMember(entry, "payee");
    const bool hidden = json::isTrue(entry, "hidden");
    const std::vector<std::string> tags = storedTags(entry);

    // An empty effect means the rules give no value, so the stored one is kept and compares as
    // unchanged below.
    change.category = effects->category.empty() ? std::string(category) : effects->category;
    change.payee = effects->payee.empty() ? std::string(payee) : effects->payee;
    // Rules can hide an entry but never show it again: a hidden entry stays hidden whatever the
    // effects say.
    change.hidden = hidden || effects->hidden;
    // Through the tag rules, so a full list of 20 does not count as changed on every run.
    std::vector<std::string> combined = tags;
    combined.insert(combined.end(), effects->tags.begin(), effects->tags.end());
    change.tags = normalizedTags(combined);
    // Only a tag missing from the stored list counts. If the tag rules merely drop or reorder
    // stored tags, that alone does not make the entry a change.
    const bool addsTag = std::any_of(change.tags.begin(), change.tags.end(),
                                     [&](const std::string& tag) { return !hasTag(tags, tag); });

    if (change.category != category || change.payee != payee || change.hidden != hidden || addsTag)
      changes.push_back(std::move(change));
  }
  return changes;
}

// Works on a deep copy, so the entry passed in is not altered. The copy's memory belongs to the
// allocator, which must outlive the returned value.
json::Value applyRuleChange(const json::Value& entry, const RuleChange& change,
                            json::Allocator& allocator) {
  json::Value rewritten = json::deepCopy(entry, allocator);
  json::setMember(rewritten, "category", change.category, allocator);
  // An empty payee leaves the field as it is instead of adding an empty one.
  if (!change.payee.empty()) json::setMember(rewritten, "payee", change.payee, allocator);
  if (change.hidden) json::setMemberBool(rewritten, "hidden", true, allocator);
  if (!change.tags.empty()) {
    json::Value tags(rapidjson::kArrayType);
    for (const std::string& tag : change.tags)
      tags.PushBack(json::makeString(tag, allocator), allocator);
    // Replaces the whole list. That keeps the entry's own tags because ruleBackfillChanges merged
    // them with the rules' tags beforehand.
    json::setMember(rewritten, "tags", std::move(tags), allocator);
  }
  return rewritten;
}

} // namespace quorrel
