// Carrying a category's budget over when groups are taken away from it.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::budgets {

// Splits `amount` evenly into `parts` in the currency's smallest unit (`decimals` places), the
// remainder going one smallest unit at a time to the first parts, so the parts always add up to
// the amount. None for fewer than one part.
std::vector<double> splitEvenly(double amount, int parts, int decimals = 2);

// The budget a category would lose when a change takes groups away from it. A category in two or
// more groups keeps a budget per group (`groupBudgets`): with two or more groups left, the
// removed groups' budgets are at risk and move as even parts into the groups left; with fewer,
// every per-group budget is at risk and moves as one amount into the category's own budget.
struct BudgetAtRisk {
  std::string category;
  double amount = 0;
  std::vector<std::string> removed;   // the groups the category leaves
  std::vector<std::string> remaining; // the groups it stays in
  std::vector<double> parts;          // per remaining group; empty when it becomes one amount
  int budgetsAtStake = 0;             // per-group budgets that make up the amount
  int decimals = 2;                   // the home currency's
};

// Nothing at risk (none returned) when the category sat in fewer than two groups, no group is
// taken away, or the budgets tied to the removed groups add up to nothing.
std::optional<BudgetAtRisk> budgetAtRisk(const json::Value& settings, std::string_view category,
                                         std::span<const std::string> groupsAfter,
                                         int decimals = 2);

// Adds `budgets` and `groupBudgets` to a settings patch: the removed groups' budgets of each
// category are dropped and, when `move` is set, carried into its remaining groups or its own
// budget. Maps the patch already holds are built on.
void addBudgetMoves(json::Document& patch, const json::Value& settings,
                    std::span<const BudgetAtRisk> risks, bool move);

} // namespace quorrel::budgets
