// Summing one month's spending entries by category, group, tag, method and account.
#include "client/money/budgets/figures/month_sums.h"

#include "client/core/json_access.h"
#include "client/core/rules/category_groups.h"

namespace quorrel::budgets {

// Walks one month's spending entries once and adds each to every breakdown. Categories and groups
// are summed from the split parts, the rest from the entry's whole value.
MonthSums monthSums(const Ledger& ledger, int month, const json::Value& groups,
                    const json::Value& accounts) {
  std::map<std::string, std::string, std::less<>> accountNames;
  if (accounts.IsArray()) {
    for (const json::Value& account : accounts.GetArray()) {
      const std::string_view id = json::stringMember(account, "id");
      // The first account listed under an id wins; later duplicates are ignored.
      if (!id.empty()) accountNames.emplace(id, json::stringMember(account, "name"));
    }
  }
  MonthSums sums;
  for (const LedgerEntry& entry : ledger.spendingIn(month)) {
    sums.total += entry.home;
    for (const SpendPart& part : entry.parts) {
      sums.byCategory[part.category] += part.home;
      // Looked up for each part, so one split entry can feed several groups.
      const std::string group = groupForEntry(groups, part.category, entry.group);
      if (!group.empty()) sums.byGroup[group] += part.home;
    }
    // An entry of 30 with two tags adds 30 to both, so tag sums can exceed the total.
    for (const std::string_view tag : entry.tags)
      sums.byTag[std::string(tag)] += entry.home;
    sums.byMethod[entry.method.empty() ? std::string("card") : entry.method] += entry.home;
    // Accounts sharing a name share one sum.
    const auto account = accountNames.find(entry.accountId);
    sums.byAccount[account == accountNames.end() || account->second.empty() ? "Unassigned"
                                                                            : account->second] +=
        entry.home;
  }
  return sums;
}

} // namespace quorrel::budgets
