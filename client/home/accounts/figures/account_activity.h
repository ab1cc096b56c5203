// What happened on one account, newest first: its entries, the bill occurrences counted as
// settled without an entry, and its transfers.
#pragma once

#include "client/core/json.h"

#include <string_view>
#include <vector>

namespace quorrel::accounts {

enum class ActivityKind {
  Entry,     // a transaction of the account
  Recurring, // a bill occurrence counted as settled, with no entry of its own
  Transfer,
};

struct AccountEntries;

struct ActivityItem {
  ActivityKind kind = ActivityKind::Entry;
  // The transaction, the counted occurrence (held by AccountEntries) or the transfer.
  const json::Value* record = nullptr;
  std::string_view date;
  std::string_view createdAt;
  bool incoming = false; // a transfer into the account
  double effect = 0;     // on the account's balance, in its currency
};

// Newest first by date, then by creation time; the items point into the entries.
std::vector<ActivityItem> accountActivity(const AccountEntries& entries,
                                          const json::Value& settings);

} // namespace quorrel::accounts
