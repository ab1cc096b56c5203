// Budget rows with roll-over, and the expected cost of a month with group caps.
#include "client/money/budgets/figures/budget_rows.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_groups.h"
#include "client/money/bills/figures/month_figures.h"
#include "client/money/budgets/figures/received_income.h"
#include "client/money/budgets/figures/typical_month.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quorrel::budgets {
namespace {

// Turns the month's bills, the ledger and the settings into two results: one budget row per
// category, and the expected cost of the month. The outgoing bills are totalled by category first,
// and that map feeds both calculations, where a category with a bill above 0 counts at the bill's
// amount and not at its budget or typical month. Only the rows apply roll-over; only the expected
// cost applies group caps. No result is kept between calls.
constexpr int kRolloverMonths = 12;

// A map of category → amount from the settings; values that are not finite numbers are left out.
Sums amountMap(const json::Value& settings, std::string_view key) {
  Sums amounts;
  const json::Value* map = json::objectMember(settings, key);
  if (!map) return amounts;
  for (const auto& member : map->GetObject())
    if (member.value.IsNumber() && std::isfinite(member.value.GetDouble()))
      amounts[std::string(member.name.GetString(), member.name.GetStringLength())] =
          member.value.GetDouble();
  return amounts;
}

// Only a literal true switches roll-over on; a missing category, a number or a string counts as
// off. The lookup key refers to the characters of `category` without copying them, which is enough
// because it lives no longer than this search.
bool rollsOver(const json::Value& settings, std::string_view category) {
  const json::Value* map = json::objectMember(settings, "budgetRollover");
  if (!map) return false;
  const auto found = map->FindMember(
      json::Value(category.data(), static_cast<rapidjson::SizeType>(category.size())));
  return found != map->MemberEnd() && found->value.IsBool() && found->value.GetBool();
}

double valueOr0(const Sums& sums, std::string_view key) {
  const auto found = sums.find(key);
  return found == sums.end() ? 0 : found->second;
}

} // namespace

std::string_view rowKindName(RowKind kind) {
  switch (kind) {
  case RowKind::Bill:
    return "bill";
  case RowKind::Budget:
    return "budget";
  case RowKind::Typical:
    return "typical";
  }
  return "typical";
}

Sums billsByCategory(const operations::FinanceData& data,
                     const display::CurrencyConverter& converter, std::string_view month,
                     std::string_view today) {
  Sums sums;
  const bills::MonthFigures figures =
      bills::monthFigures(data.bills(), data.billPayments(), converter, month, today);
  for (const bills::Occurrence& occurrence : figures.occurrences) {
    // The category is read from the bill itself, so an occurrence without one cannot be placed.
    if (occurrence.income || !occurrence.bill) continue;
    const std::string category(baseCategory(json::stringMember(*occurrence.bill, "category")));
    // A skipped occurrence adds 0 but still creates its category's entry, so budgetRows lists that
    // category while the bill amount of 0 leaves the budget or typical month in charge.
    sums[category] += occurrence.skipped ? 0
                                         : bills::homeValue(converter, occurrence.amount,
                                                            occurrence.currency, occurrence.date);
  }
  return sums;
}

Sums receivedIncomingBills(const operations::FinanceData& data,
                           const display::CurrencyConverter& converter, std::string_view month,
                           std::string_view today) {
  const bills::MonthFigures figures =
      bills::monthFigures(data.bills(), data.billPayments(), converter, month, today);
  return receivedIncome(figures.occurrences,
                        [&](const bills::Occurrence& occurrence) {
                          return bills::homeValue(converter, occurrence.amount, occurrence.currency,
                                                  occurrence.date);
                        })
      .byCategory;
}

std::vector<BudgetRow> budgetRows(const Ledger& ledger, const json::Value& settings,
                                  const Sums& bills, int month) {
  const Sums budgets = amountMap(settings, "budgets");
  // Worked out once, so that the roll-over lookups below are skipped when no category has it
  // switched on.
  bool anyRollover = false;
  if (const json::Value* map = json::objectMember(settings, "budgetRollover"))
    for (const auto& member : map->GetObject())
      anyRollover |= member.value.IsTrue();

  // A set gives each category one row however many sources name it, and its name order later
  // settles ties. A budget for an ATM category adds no row by itself, but such a category still
  // gets one when spending or a bill names it.
  std::set<std::string, std::less<>> categories;
  for (const auto& [category, amount] : bills)
    categories.insert(category);
  for (const LedgerEntry& entry : ledger.spendingIn(month))
    for (const SpendPart& part : entry.parts)
      categories.insert(part.category);
  for (const auto& [category, amount] : budgets)
    if (!isAtmCategory(category)) categories.insert(category);
  for (const auto& [category, amount] : ledger.everSpent())
    categories.insert(category);

  std::vector<BudgetRow> rows;
  rows.reserve(categories.size());
  for (const std::string& category : categories) {
    BudgetRow row;
    row.category = category;
    row.bill = valueOr0(bills, category);
    row.budgeted = budgets.contains(category);
    row.budget = valueOr0(budgets, category);
    row.typical = typicalMonth(ledger, category, month);
    row.actual = ledger.categorySpend(category, month);
    if (anyRollover && row.budget > 0 && rollsOver(settings, category)) {
      // Unspent budget carries forward and overspend carries as a debt, month by month back to
      // the first month the category was spent in.
      const std::optional<int> first = ledger.firstSpendMonth(category);
      // The current budget is applied to the earlier months too. With a budget of 100, 80 spent
      // last month and 130 the month before, the carry-over is 20 − 30 = −10 and the effective
      // limit 90. A category without a first month carries nothing.
      for (int back = 1; back <= kRolloverMonths && first && month - back >= *first; ++back)
        row.carryover += row.budget - ledger.categorySpend(category, month - back);
    }
    row.effective = row.budget + row.carryover;
    // The order sets the priority: a bill hides a budget for the same category, and a budget, even
    // 0, hides the typical month. A debt larger than the budget makes `effective` negative, so the
    // expected amount stops at 0 while `effective` keeps the debt.
    if (row.bill > 0) {
      row.expected = row.bill;
      row.kind = RowKind::Bill;
    } else if (row.budgeted) {
      row.expected = std::max(0.0, row.effective);
      row.kind = RowKind::Budget;
    } else {
      row.expected = row.typical;
      row.kind = RowKind::Typical;
    }
    rows.push_back(std::move(row));
  }
  // Sorting by the larger of the two amounts keeps a category with little planned but much spent
  // near the top: expected 20 and actual 300 sorts as 300.
  std::stable_sort(rows.begin(), rows.end(), [](const BudgetRow& a, const BudgetRow& b) {
    return std::max(a.expected, a.actual) > std::max(b.expected, b.actual);
  });
  return rows;
}

ExpectedCost expectedCost(const Ledger& ledger, const json::Value& settings, const Sums& bills,
                          int month) {
  ExpectedCost cost;
  const Sums budgets = amountMap(settings, "budgets");
  for (const auto& [category, amount] : bills) {
    if (amount <= 0) continue;
    cost.rows.push_back({category, amount, RowKind::Bill});
    cost.bills += amount;
  }
  std::set<std::string, std::less<>> variable;
  for (const auto& [category, amount] : ledger.everSpent())
    variable.insert(category);
  for (const auto& [category, amount] : budgets)
    variable.insert(category);
  std::vector<PlanRow> variableRows;
  for (const std::string& category : variable) {
    // Categories with a bill are already in the fixed part, so adding their budget or typical
    // month would count them twice.
    if (isAtmCategory(category) || valueOr0(bills, category) > 0) continue;
    const auto budget = budgets.find(category);
    // A budget, even 0, replaces the typical.
    const PlanRow row =
        budget != budgets.end()
            ? PlanRow{category, budget->second, RowKind::Budget}
            : PlanRow{category, typicalMonth(ledger, category, month), RowKind::Typical};
    if (row.amount > 0) variableRows.push_back(row);
  }
  // A group-level budget caps its members: what its bills leave of it is shared among the
  // variable categories in proportion to their own amounts.
  const json::Value& groups = [&]() -> const json::Value& {
    // Static because the lambda returns a reference, which has to outlive the call when the
    // settings hold no groups.
    static const json::Value empty(rapidjson::kObjectType);
    const json::Value* map = json::objectMember(settings, "categoryGroups");
    return map ? *map : empty;
  }();
  for (const auto& [group, cap] : amountMap(settings, "groupLevelBudgets")) {
    double groupBills = 0;
    for (const auto& [category, amount] : bills)
      if (firstGroupOf(groups, category) == group) groupBills += amount;
    // Bills are never scaled; if they alone exceed the cap, the room is 0 and the members' rows
    // drop out below. With a cap of 300 and 100 of bills, members of 150 and 250 share 200 at a
    // factor of 0.5, giving 75 and 125. The room is handed out in full, so members of 50 and 50
    // would rise to 100 each.
    const double room = std::max(0.0, cap - groupBills);
    double members = 0;
    for (const PlanRow& row : variableRows)
      if (firstGroupOf(groups, row.category) == group) members += row.amount;
    // Without an amount to scale there is no proportion to share by, and the division below would
    // be by 0.
    if (members <= 0) continue;
    for (PlanRow& row : variableRows)
      if (firstGroupOf(groups, row.category) == group) row.amount *= room / members;
  }
  for (PlanRow& row : variableRows) {
    if (row.amount <= 0) continue;
    cost.variable += row.amount;
    cost.rows.push_back(std::move(row));
  }
  cost.total = cost.bills + cost.variable;
  std::stable_sort(cost.rows.begin(), cost.rows.end(),
                   [](const PlanRow& a, const PlanRow& b) { return a.amount > b.amount; });
  return cost;
}

} // namespace quorrel::budgets
