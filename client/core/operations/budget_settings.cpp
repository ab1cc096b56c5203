// Category lists, budgets and groupings as the settings operation stores them.
#include "client/core/operations/budget_settings.h"

#include "client/core/document.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/clean_values.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorrel::operations {
namespace {

// Rebuilds the settings that are keyed by or list categories, groups and other names. The map
// cleaners leave their input as it is, bring names to one spelling, merge those that then coincide
// and write a new object in order of first appearance. Budgets and groupings gather in an
// OrderedMap on the way; input that is not an object gives an empty object.
std::string lowerTrimmed(std::string_view text) {
  return jsLowerCase(jsTrim(text));
}

std::string budgetKey(std::string_view key, BudgetKeys keys) {
  switch (keys) {
  case BudgetKeys::Category:
    return foldedCategory(key);
  case BudgetKeys::Name:
    return jsTrim(key);
  case BudgetKeys::Group:
    return lowerTrimmed(key);
  }
  // Reached only by a value outside the enum; the empty key makes addBudgets skip the member.
  return {};
}

// Entries in the order their keys first appear.
template <typename Value> class OrderedMap {
public:
  // Finds the key's value or adds a value-initialised one, 0 for a budget, which lets addBudgets
  // use `+=` at once. The reference holds only until the next new key, as the vector may then move
  // its entries.
  Value& at(const std::string& key) {
    // The current size is the index a new entry will get; for a known key emplace ignores it and
    // returns the stored index.
    const auto [position, added] = positions_.emplace(key, entries_.size());
    if (added) entries_.emplace_back(key, Value());
    return entries_[position->second].second;
  }
  std::vector<std::pair<std::string, Value>>& entries() { return entries_; }

private:
  // Holds indexes into entries_, which stay right as the vector grows but not if entries are
  // removed or reordered through entries().
  std::unordered_map<std::string, std::size_t> positions_;
  std::vector<std::pair<std::string, Value>> entries_;
};

using Budgets = OrderedMap<double>;

void addBudgets(const json::Value& map, BudgetKeys keys, Budgets& budgets) {
  if (!map.IsObject()) return;
  for (const auto& member : map.GetObject()) {
    const double amount = numberOf(&member.value);
    // A negative or non-finite amount is skipped, not raised to 0, while a budget of exactly 0 is
    // kept.
    if (!std::isfinite(amount) || amount < 0) continue;
    const std::string key = budgetKey(json::asStringView(member.name), keys);
    if (key.empty()) continue;
    // With category keys, "Food" at 100 and " food" at 50 become one `food` budget of 150.
    budgets.at(key) += amount;
  }
}

json::Value budgetObject(Budgets& budgets, json::Allocator& allocator) {
  json::Value object(rapidjson::kObjectType);
  for (const auto& [key, amount] : budgets.entries())
    object.AddMember(json::makeString(key, allocator), json::Value(amount), allocator);
  return object;
}

json::Value cleanCategories(const json::Value& list, bool spending, json::Allocator& allocator) {
  return textList(cleanTexts(&list,
                             [&](std::string_view text) {
                               std::string name = lowerTrimmed(text);
                               // The name is already trimmed and lower-cased here, so "ATM " is
                               // caught by the plain comparison.
                               const bool excluded = spending
                                                         ? isReservedCategory(name)
                                                         : name == "atm" || name == "untracked";
                               // An excluded name is turned into an empty one, which is dropped
                               // from the list like a blank entry.
                               return excluded ? std::string() : name;
                             }),
                  allocator);
}

} // namespace

json::Value cleanSpendingCategories(const json::Value& list, json::Allocator& allocator) {
  return cleanCategories(list, true, allocator);
}

json::Value cleanIncomeCategories(const json::Value& list, json::Allocator& allocator) {
  return cleanCategories(list, false, allocator);
}

json::Value cleanBudgetMap(const json::Value& map, BudgetKeys keys, json::Allocator& allocator) {
  Budgets budgets;
  addBudgets(map, keys, budgets);
  return budgetObject(budgets, allocator);
}

json::Value cleanGroupBudgets(const json::Value& map, json::Allocator& allocator) {
  OrderedMap<Budgets> groups;
  if (map.IsObject()) {
    for (const auto& member : map.GetObject()) {
      const std::string group = lowerTrimmed(json::asStringView(member.name));
      if (group.empty()) continue;
      // Spellings of one group share the same inner budgets: "Home" with rent 500 and "home" with
      // Rent 20 give `home` a rent of 520.
      addBudgets(member.value, BudgetKeys::Category, groups.at(group));
    }
  }
  json::Value object(rapidjson::kObjectType);
  for (auto& [group, budgets] : groups.entries()) {
    // The group was added before its budgets were checked, so it can be empty here if none of them
    // passed.
    if (budgets.entries().empty()) continue;
    object.AddMember(json::makeString(group, allocator), budgetObject(budgets, allocator),
                     allocator);
  }
  return object;
}

// Gathers each key's cleaned items across all members that share it. With group keys and plain
// texts, "Trips" holding a and b and "trips" holding b and c give `trips` with a, b, c.
json::Value cleanGrouping(const json::Value& map, GroupingKeys keys, GroupingItems items,
                          json::Allocator& allocator) {
  OrderedMap<std::vector<std::string>> groups;
  if (map.IsObject()) {
    for (const auto& member : map.GetObject()) {
      const std::string_view name = json::asStringView(member.name);
      // Kept names are used exactly as written, without trimming, so names that differ only in
      // case stay separate.
      const std::string key = keys == GroupingKeys::Group ? lowerTrimmed(name) : std::string(name);
      const std::vector<std::string> texts = cleanTexts(&member.value, [&](std::string_view text) {
        return items == GroupingItems::Categories ? foldedCategory(text) : jsTrim(text);
      });
      // cleanTexts sees one member's list at a time, so repeats between merged lists have to be
      // caught here.
      std::vector<std::string>& merged = groups.at(key);
      for (const std::string& text : texts)
        if (std::find(merged.begin(), merged.end(), text) == merged.end()) merged.push_back(text);
    }
  }
  json::Value object(rapidjson::kObjectType);
  for (const auto& [key, texts] : groups.entries()) {
    if (texts.empty()) continue;
    object.AddMember(json::makeString(key, allocator), textList(texts, allocator), allocator);
  }
  return object;
}

json::Value cleanBudgetRollover(const json::Value& map, json::Allocator& allocator) {
  std::vector<std::string> keys;
  if (map.IsObject()) {
    for (const auto& member : map.GetObject()) {
      // A false member is passed over and does not cancel a true one that folds to the same
      // category.
      if (!member.value.IsTrue()) continue;
      std::string key = foldedCategory(json::asStringView(member.name));
      // RapidJSON's AddMember does not look for an existing name, so a repeated key would end up
      // in the object twice.
      if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
        keys.push_back(std::move(key));
    }
  }
  json::Value object(rapidjson::kObjectType);
  for (const std::string& key : keys)
    object.AddMember(json::makeString(key, allocator), json::Value(true), allocator);
  return object;
}

json::Value cleanCategoryOrder(const json::Value& list, json::Allocator& allocator) {
  return textList(cleanTexts(&list, [](std::string_view text) { return foldedCategory(text); }),
                  allocator);
}

} // namespace quorrel::operations
