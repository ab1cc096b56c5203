// The month's budget rows placed where the Budgets tab shows them: flex buckets first, then each
// category under its groups (one row per group), the rest ungrouped; with group totals, tag
// budgets and the month's budgeted total.
#pragma once

#include "client/money/budgets/figures/budget_rows.h"
#include "client/money/budgets/figures/budget_status.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorrel::budgets {

struct PlacedRow {
  BudgetRow row;     // for a category in a group, its figures within that group
  std::string group; // empty when in a bucket or ungrouped
  BudgetStatus status;
};

struct BucketTotal {
  std::string name;
  std::vector<PlacedRow> members;
  bool hasBudget = false; // a positive bucket budget
  double budget = 0;
  double expected = 0; // the bucket budget, else the members' expected
  double actual = 0;
  double remaining = 0;
  bool over = false;
  StatusClass status = StatusClass::Unbudgeted;
};

struct GroupTotal {
  std::string name;
  std::vector<PlacedRow> members;
  bool hasGroupBudget = false;
  double groupBudget = 0;
  double bills = 0;
  double expected = 0; // max(group budget, bills) with a group budget, else the members'
  double budget = 0;   // the group budget, else the members' budgets
  double actual = 0;
  double carryover = 0;
  StatusClass status = StatusClass::Unbudgeted; // only a group budget has a state
};

struct TagBudget {
  std::string tag;
  double budget = 0;
  double actual = 0;
  StatusClass status = StatusClass::Under;
};

struct BudgetLayout {
  std::vector<BucketTotal> buckets;
  std::vector<GroupTotal> groups; // in the order of `categoryGroups`
  std::vector<PlacedRow> ungrouped;
  std::vector<TagBudget> tags;
  double expected = 0;      // buckets + groups + ungrouped
  double budgetedTotal = 0; // every positive budget of every kind (buckets aside)
};

// A month's spending parts keyed by canonical category and the group for the entry; parts
// without a group are left out.
using CategoryGroupSums = std::map<std::pair<std::string, std::string>, double, std::less<>>;
CategoryGroupSums spendByCategoryAndGroup(const Ledger& ledger, int month,
                                          const json::Value& groups);

struct GroupBudget {
  double amount = 0;
  bool set = false;
};
// The category's budget within a group: its `groupBudgets` number there; else, when the category
// sits in that group alone (or no group is given), its entry in `budgets`; else none.
GroupBudget categoryBudgetInGroup(const json::Value& settings, std::string_view category,
                                  std::string_view group);

enum class RowOrder {
  Status, // over first, then by what is left, then the unbudgeted by name
  Listed, // the person's `categoryOrder` first, in that order, then the rest in status order
};

// `byTag` is the month's spend by tag. Rows within each place follow `order`.
BudgetLayout layBudgetRows(const std::vector<BudgetRow>& rows, const json::Value& settings,
                           const CategoryGroupSums& byCategoryAndGroup, const Sums& byTag,
                           RowOrder order = RowOrder::Status);

} // namespace quorrel::budgets
