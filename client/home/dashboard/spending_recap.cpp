// Splitting a month's spending by payment method and by category, from the budget figures'
// ledger.
#include "client/home/dashboard/spending_recap.h"

#include "client/core/operations/finance_data.h"
#include "client/money/budgets/figures/household_figures.h"

#include <algorithm>
#include <map>

namespace quorrel::dashboard {

namespace {

// Adds up one month of ledger entries in two maps, one keyed by payment method and one by
// category, then turns each into a sorted list. The maps iterate by name and the sort is stable,
// which is what puts equal amounts in alphabetical order.
std::vector<SpendingShare> sorted(const std::map<std::string, SpendingShare, std::less<>>& shares) {
  std::vector<SpendingShare> list;
  list.reserve(shares.size());
  for (const auto& [name, share] : shares)
    list.push_back(share);
  std::stable_sort(list.begin(), list.end(), [](const SpendingShare& a, const SpendingShare& b) {
    return a.amount > b.amount;
  });
  return list;
}

// The map's transparent comparison finds a name without building a string; one is made only for a
// name's first entry.
void add(std::map<std::string, SpendingShare, std::less<>>& shares, std::string_view name,
         double amount) {
  auto found = shares.find(name);
  if (found == shares.end())
    found = shares.emplace(std::string(name), SpendingShare{std::string(name)}).first;
  found->second.amount += amount;
  ++found->second.count;
}

} // namespace

SpendingSplit spendingSplit(const operations::FinanceData& data, std::string_view month) {
  std::map<std::string, SpendingShare, std::less<>> methods;
  std::map<std::string, SpendingShare, std::less<>> categories;
  const std::optional<int> number = budgets::monthKeyNumber(month);
  // A month that does not parse gives an empty split.
  if (!number) return {};
  // Holding the shared pointer keeps the ledger alive while the loop reads it.
  const std::shared_ptr<const budgets::HouseholdFigures> figures = budgets::householdFigures(data);
  for (const budgets::LedgerEntry& entry : figures->ledger.spendingIn(*number)) {
    // An entry without a known rate is valued 0 and left out rather than counted as nothing.
    if (entry.home == 0) continue;
    // The method counts the entry once, the categories once per part: 30 by card split into 20 and
    // 10 is one card payment and one count in each of two categories.
    add(methods, entry.method == "cash" ? "cash" : "card", entry.home);
    for (const budgets::SpendPart& part : entry.parts)
      add(categories, part.category.empty() ? std::string_view("other") : part.category, part.home);
  }
  return {sorted(methods), sorted(categories)};
}

} // namespace quorrel::dashboard
