// Summing the window's flows per account and folding the small accounts and categories together.
#include "client/money/budgets/figures/cash_flow.h"

#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/rules/category_groups.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/bills/figures/occurrence_list.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace quorrel::budgets {
namespace {

// Adds up a window's income, received bills and spending per account name, then turns the sums
// into weighted links between categories, accounts and groups. The order matters: the sums are
// gathered first, then small accounts are folded, then categories are totalled over the remaining
// accounts and folded, and last the links are built with the folded names. The overall totals come
// from the same accounts as the links, and the unspent money is worked out from them.
constexpr const char* kUnassigned = "Unassigned";
constexpr const char* kOtherAccounts = "Other accounts";

// With grouping by category the group half of the key is an empty string, so one map serves both
// layouts.
struct AccountSums {
  double income = 0;
  double spending = 0;
  Sums incomeByCategory;
  // Keyed by category, or by group then category.
  std::map<std::pair<std::string, std::string>, double> spendingByGroup;
};

// Negative amounts pass and reduce the sums; only 0 and values that are not finite are dropped,
// since a single NaN would spoil every total it reaches.
bool valid(double amount) {
  return std::isfinite(amount) && amount != 0;
}

// The names kept as they are (largest first, at most `limit`); the rest map to `rest`.
std::map<std::string, std::string> folded(const Sums& totals, std::size_t limit,
                                          const std::string& rest) {
  // Every name in `totals` gets an entry, so later lookups of those names succeed. With a limit of
  // 5 and seven names, the two smallest map to `rest`; equal totals keep name order.
  std::vector<std::pair<std::string, double>> sorted(totals.begin(), totals.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::map<std::string, std::string> names;
  for (std::size_t index = 0; index < sorted.size(); ++index)
    names[sorted[index].first] =
        index < limit || sorted.size() <= limit ? sorted[index].first : rest;
  return names;
}

void addLink(std::map<std::pair<std::string, std::string>, double>& links, const std::string& from,
             const std::string& to, double amount) {
  links[{from, to}] += amount;
}

std::vector<FlowLink> linksOf(const std::map<std::pair<std::string, std::string>, double>& links) {
  std::vector<FlowLink> list;
  // Amounts have been netted by now: a pair that sums to 0 or less yields no link, though
  // cashFlow's income and spending totals still include it.
  for (const auto& [ends, amount] : links)
    if (amount > 0) list.push_back({ends.first, ends.second, amount});
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a.amount > b.amount; });
  return list;
}

} // namespace

CashFlow cashFlow(const Ledger& ledger, const operations::FinanceData& data,
                  const display::CurrencyConverter& converter, const CashFlowInput& input) {
  // The first account with an id wins over later duplicates, and an account without a name shows
  // its id. Sums are kept by the resulting name, so two accounts with the same name share one
  // entry.
  std::map<std::string, std::string, std::less<>> accountNames;
  if (const json::Value& accounts = data.accounts(); accounts.IsArray())
    for (const json::Value& account : accounts.GetArray()) {
      const std::string_view id = json::stringMember(account, "id");
      if (id.empty()) continue;
      const std::string_view name = json::stringMember(account, "name");
      accountNames.emplace(id, name.empty() ? std::string(id) : std::string(name));
    }
  const auto accountOf = [&](std::string_view id) -> std::string {
    const auto found = accountNames.find(id);
    return found == accountNames.end() ? kUnassigned : found->second;
  };
  const json::Value& groups = json::objectMember(data.settings(), "categoryGroups")
                                  ? *json::objectMember(data.settings(), "categoryGroups")
                                  : json::emptyObject();

  std::map<std::string, AccountSums> byAccount;
  const auto addIncome = [&](const std::string& account, std::string_view category, double amount) {
    if (!valid(amount)) return;
    AccountSums& sums = byAccount[account];
    sums.income += amount;
    sums.incomeByCategory[category.empty() ? std::string("other") : std::string(category)] +=
        amount;
  };
  if (const json::Value& entries = data.transactions(); entries.IsArray()) {
    for (const json::Value& record : entries.GetArray()) {
      if (json::stringMember(record, "type") != "income") continue;
      // The month comes from the first seven characters of the date; an entry whose month cannot
      // be read is left out.
      const std::optional<int> month =
          monthKeyNumber(json::stringMember(record, "date").substr(0, 7));
      if (!month || *month < input.firstMonth || *month > input.lastMonth) continue;
      addIncome(accountOf(json::stringMember(record, "accountId")),
                baseCategory(json::stringMember(record, "category")),
                converter.toHome(display::moneyRecordOf(record)).amount);
    }
  }
  // No month check happens here, so the caller must pass only the window's occurrences, and must
  // set `homeValue` along with them: calling an empty std::function throws.
  if (input.received)
    for (const bills::Occurrence& occurrence : *input.received)
      if (occurrence.bill)
        addIncome(accountOf(json::stringMember(*occurrence.bill, "accountId")),
                  baseCategory(json::stringMember(*occurrence.bill, "category")),
                  input.homeValue(occurrence));
  for (int month = input.firstMonth; month <= input.lastMonth; ++month)
    for (const LedgerEntry& entry : ledger.spendingIn(month)) {
      AccountSums& sums = byAccount[accountOf(entry.accountId)];
      for (const SpendPart& part : entry.parts) {
        if (!valid(part.home)) continue;
        sums.spending += part.home;
        std::string group;
        if (input.grouping == FlowGrouping::ThroughGroups) {
          group = groupForEntry(groups, part.category, entry.group);
          if (group.empty()) group = "Ungrouped";
        }
        sums.spendingByGroup[{group, part.category}] += part.home;
      }
    }

  // The accounts that moved money, largest first, the rest folded, "Unassigned" last.
  Sums accountTotals;
  // Unassigned is held back from the ranking so that it neither takes one of the five places nor
  // disappears into the other accounts.
  for (const auto& [name, sums] : byAccount)
    if (name != kUnassigned && (sums.income > 0 || sums.spending > 0))
      accountTotals[name] = sums.income + sums.spending;
  std::map<std::string, std::string> accountName =
      folded(accountTotals, kFlowAccounts, kOtherAccounts);
  const auto unassigned = byAccount.find(kUnassigned);
  if (unassigned != byAccount.end() &&
      (unassigned->second.income > 0 || unassigned->second.spending > 0))
    accountName[kUnassigned] = kUnassigned;

  CashFlow flow;
  {
    // Sorted as in `folded`, so the folded accounts come after the ones that keep their names and
    // the shared name lands behind them; `seen` lets it in once.
    std::vector<std::pair<std::string, double>> order(accountTotals.begin(), accountTotals.end());
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::set<std::string> seen;
    for (const auto& [name, total] : order)
      if (seen.insert(accountName[name]).second) flow.accounts.push_back(accountName[name]);
    if (accountName.contains(kUnassigned)) flow.accounts.push_back(kUnassigned);
  }

  // Totalled over all listed accounts before folding, so a category is folded for every account or
  // for none.
  Sums incomeCategories, spendingCategories;
  for (const auto& [name, sums] : byAccount) {
    if (!accountName.contains(name)) continue;
    for (const auto& [category, amount] : sums.incomeByCategory)
      incomeCategories[category] += amount;
    for (const auto& [key, amount] : sums.spendingByGroup)
      spendingCategories[key.second] += amount;
  }
  // A category really named `other` merges with the folded ones, as both end up under one name.
  const auto incomeName = folded(incomeCategories, kFlowCategories, "other");
  const auto spendingName = folded(spendingCategories, kFlowCategories, "other");

  std::map<std::pair<std::string, std::string>, double> income, spending, grouped;
  std::map<std::string, double> surplus;
  for (const auto& [name, sums] : byAccount) {
    const auto kept = accountName.find(name);
    if (kept == accountName.end()) continue;
    const std::string& account = kept->second;
    flow.income += sums.income;
    flow.spending += sums.spending;
    for (const auto& [category, amount] : sums.incomeByCategory)
      addLink(income, incomeName.at(category), account, amount);
    for (const auto& [key, amount] : sums.spendingByGroup) {
      const std::string& category = spendingName.at(key.second);
      // Groups keep their own names even when a category folds, so `other` can receive links from
      // several groups.
      if (input.grouping == FlowGrouping::ThroughGroups) {
        addLink(spending, account, key.first, amount);
        addLink(grouped, key.first, category, amount);
      } else {
        addLink(spending, account, category, amount);
      }
    }
    // Folded accounts share one entry, so a deficit in one offsets a surplus in another before
    // anything is divided.
    surplus[account] += sums.income - sums.spending;
  }
  flow.unspent = std::max(0.0, flow.income - flow.spending);
  double surplusTotal = 0;
  for (const auto& [account, amount] : surplus)
    surplusTotal += std::max(0.0, amount);
  std::map<std::pair<std::string, std::string>, double> unspent;
  // Accounts that overspent get no share. With surpluses of 300 and 100 and a deficit of 200, the
  // unspent money is 200 and the surplus total 400, so the links carry 150 and 50.
  if (flow.unspent > 0 && surplusTotal > 0)
    for (const auto& [account, amount] : surplus)
      if (amount > 0) addLink(unspent, account, "Unspent", flow.unspent * amount / surplusTotal);
  flow.incomeLinks = linksOf(income);
  flow.spendingLinks = linksOf(spending);
  flow.groupLinks = linksOf(grouped);
  flow.unspentLinks = linksOf(unspent);
  return flow;
}

} // namespace quorrel::budgets
