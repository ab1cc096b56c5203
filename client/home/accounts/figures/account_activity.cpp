// Gathering and ordering one account's activity.
#include "client/home/accounts/figures/account_activity.h"

#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/accounts/bill_occurrences.h"
#include "client/core/operations/finance_data.h"

#include <algorithm>

namespace quorrel::accounts {

AccountActivity accountActivity(const operations::FinanceData& data, const json::Value& account,
                                std::string_view today) {
  AccountActivity activity;
  const std::string_view id = json::stringMember(account, "id");
  const json::Value& settings = data.settings();
  for (const json::Value& entry : data.transactions().GetArray()) {
    if (!entry.IsObject() || json::stringMember(entry, "accountId") != id) continue;
    activity.items.push_back({ActivityKind::Entry, &entry, json::stringMember(entry, "date"),
                              json::stringMember(entry, "createdAt"), false,
                              operations::signedEffect(entry, account, settings)});
  }
  if (data.document() && !data.bills().Empty()) {
    json::Value counted = operations::accounts::billEntriesForAccount(
        *data.document(), account, today, activity.occurrences.GetAllocator());
    static_cast<json::Value&>(activity.occurrences).Swap(counted);
    for (const json::Value& entry : activity.occurrences.GetArray())
      activity.items.push_back({ActivityKind::Recurring, &entry, json::stringMember(entry, "date"),
                                json::stringMember(entry, "createdAt"), false,
                                operations::signedEffect(entry, account, settings)});
  }
  for (const json::Value& transfer : data.transfers().GetArray()) {
    if (!transfer.IsObject()) continue;
    const bool out = json::stringMember(transfer, "fromAccountId") == id;
    const bool in = json::stringMember(transfer, "toAccountId") == id;
    if (!out && !in) continue;
    activity.items.push_back({ActivityKind::Transfer, &transfer,
                              json::stringMember(transfer, "date"),
                              json::stringMember(transfer, "createdAt"), in && !out,
                              operations::transferEffect(transfer, id)});
  }
  std::stable_sort(activity.items.begin(), activity.items.end(),
                   [](const ActivityItem& left, const ActivityItem& right) {
                     if (left.date != right.date) return left.date > right.date;
                     return left.createdAt > right.createdAt;
                   });
  return activity;
}

} // namespace quorrel::accounts
