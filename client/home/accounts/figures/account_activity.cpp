// Ordering one account's activity.
#include "client/home/accounts/figures/account_activity.h"

#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/home/accounts/figures/account_entries.h"

#include <algorithm>

namespace quorrel::accounts {

// Merges an account's transactions, settled bill occurrences and transfers into one list, newest
// first, each with its effect on the balance. The items hold pointers and string views instead of
// copies, so the entries and the records behind them must outlive the list.
std::vector<ActivityItem> accountActivity(const AccountEntries& entries,
                                          const json::Value& settings) {
  const json::Value& account = *entries.account;
  const std::string_view id = json::stringMember(account, "id");
  std::vector<ActivityItem> items;
  items.reserve(entries.transactions.size() + entries.occurrences.Size() +
                entries.transfers.size());
  for (const json::Value* entry : entries.transactions)
    items.push_back({ActivityKind::Entry, entry, json::stringMember(*entry, "date"),
                     json::stringMember(*entry, "createdAt"), false,
                     operations::signedEffect(*entry, account, settings)});
  for (const json::Value& entry : entries.occurrences.GetArray())
    items.push_back({ActivityKind::Recurring, &entry, json::stringMember(entry, "date"),
                     json::stringMember(entry, "createdAt"), false,
                     operations::signedEffect(entry, account, settings)});
  for (const json::Value* transfer : entries.transfers) {
    // Any transfer that does not leave this account counts as incoming.
    const bool out = json::stringMember(*transfer, "fromAccountId") == id;
    items.push_back({ActivityKind::Transfer, transfer, json::stringMember(*transfer, "date"),
                     json::stringMember(*transfer, "createdAt"), !out,
                     operations::transferEffect(*transfer, id)});
  }
  // Dates and creation times are compared as text, which gives time order only for year-first
  // forms of equal width. An empty creation time sorts last within its date. The sort is stable,
  // so full ties keep the order above: entries, occurrences, transfers.
  std::stable_sort(items.begin(), items.end(),
                   [](const ActivityItem& left, const ActivityItem& right) {
                     if (left.date != right.date) return left.date > right.date;
                     return left.createdAt > right.createdAt;
                   });
  return items;
}

} // namespace quorrel::accounts
