// Cleaning of the settings that name categories, groups, tags and buckets: the category lists,
// budgets of every kind, groupings, rollover and display order.
#pragma once

#include "client/core/json.h"

namespace quorrel::operations {

// Spending categories: trimmed, lower-cased; empty, reserved and repeated names dropped.
json::Value cleanSpendingCategories(const json::Value& list, json::Allocator& allocator);
// Income categories: the same, but only `atm` and `untracked` are kept out.
json::Value cleanIncomeCategories(const json::Value& list, json::Allocator& allocator);

// How a budget map's keys are read.
enum class BudgetKeys {
  Category, // trimmed, lower-cased, `other-…` as `other`
  Name,     // trimmed, case kept
  Group,    // trimmed, lower-cased
};
// Values as numbers, only finite ones of 0 or more; values of keys that fold together add up.
json::Value cleanBudgetMap(const json::Value& map, BudgetKeys keys, json::Allocator& allocator);
// Group to (category to budget): keys as groups, inner maps as category budgets; empty maps go.
json::Value cleanGroupBudgets(const json::Value& map, json::Allocator& allocator);

// How a grouping's keys are read, and what its lists hold.
enum class GroupingKeys { Group, Kept };
enum class GroupingItems {
  Categories, // trimmed, lower-cased, `other-…` as `other`
  Texts,      // trimmed
};
// Name to list: items cleaned, empty ones and repeats dropped; lists of keys that fold together
// are merged; empty lists dropped.
json::Value cleanGrouping(const json::Value& map, GroupingKeys keys, GroupingItems items,
                          json::Allocator& allocator);

// Only members whose value is exactly true, keyed by category.
json::Value cleanBudgetRollover(const json::Value& map, json::Allocator& allocator);
// Categories, folded and unique.
json::Value cleanCategoryOrder(const json::Value& list, json::Allocator& allocator);

} // namespace quorrel::operations
