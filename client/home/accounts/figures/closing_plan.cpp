// Counting an account's loose ends and what its deletion removes.
#include "client/home/accounts/figures/closing_plan.h"

#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/operation_support.h"

#include <cmath>

namespace quorrel::accounts {
namespace {

// Loose ends and deletion counts are both found by scanning the household's lists and matching
// account ids. archiveLooseEnds uses countOn, which passes over inactive records, and sorts the
// other active accounts into lists of possible destinations. deletionCounts does its own scans,
// which ignore whether a record is active. Neither changes the data.
int countOn(const json::Value& list, std::string_view accountId) {
  int count = 0;
  for (const json::Value& record : list.GetArray())
    if (record.IsObject() && operations::isActiveRecord(record) &&
        json::stringMember(record, "accountId") == accountId)
      ++count;
  return count;
}

} // namespace

ArchiveLooseEnds archiveLooseEnds(const operations::FinanceData& data, const AccountRow& row,
                                  std::span<const AccountRow> rows) {
  ArchiveLooseEnds ends;
  const bool asset = row.kind == "asset";
  // Rounding comes before the threshold test, so 0.00499 becomes 0.005 and is offered, while
  // 0.0049 stays below it.
  ends.balance = std::round(row.nativeBalance * 10000) / 10000;
  ends.offersBalance = !asset && std::fabs(ends.balance) >= 0.005;
  ends.offersSale = asset;
  if (row.kind == "brokerage") ends.holdings = countOn(data.holdings(), row.id);
  ends.bills = countOn(data.bills(), row.id);
  ends.goals = countOn(data.goals(), row.id);
  for (const AccountRow& other : rows) {
    if (!other.active || other.id == row.id || other.kind == "asset") continue;
    // These pointers lead into the caller's rows. One account can be in several lists: another
    // brokerage in the same currency is in all three.
    ends.spendable.push_back(&other);
    if (other.currency == row.currency) ends.sameCurrency.push_back(&other);
    if (other.kind == "brokerage") ends.brokerages.push_back(&other);
  }
  return ends;
}

DeletionCounts deletionCounts(const operations::FinanceData& data, std::string_view accountId) {
  DeletionCounts counts;
  for (const json::Value& entry : data.transactions().GetArray())
    if (entry.IsObject() && json::stringMember(entry, "accountId") == accountId)
      ++counts.transactions;
  for (const json::Value& holding : data.holdings().GetArray())
    if (holding.IsObject() && json::stringMember(holding, "accountId") == accountId)
      ++counts.holdings;
  for (const json::Value& transfer : data.transfers().GetArray()) {
    if (!transfer.IsObject()) continue;
    const std::string_view from = json::stringMember(transfer, "fromAccountId");
    const std::string_view to = json::stringMember(transfer, "toAccountId");
    if (from != accountId && to != accountId) continue;
    // The side that stays. When both sides are the deleted account this is that account itself,
    // which the test below rejects.
    const std::string_view other = from == accountId ? to : from;
    const json::Value* account = nullptr;
    for (const json::Value& candidate : data.accounts().GetArray())
      if (json::stringMember(candidate, "id") == other) account = &candidate;
    // Without a matching account there is no balance to keep, so the transfer is not counted.
    if (account && other != accountId && json::stringMember(*account, "kind") != "cash")
      ++counts.keptTransfers;
  }
  return counts;
}

} // namespace quorrel::accounts
