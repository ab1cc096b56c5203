// Occurrences that counted as paid without an entry of their own, and the entries they add to
// account balances.
#pragma once

#include "client/core/bills/payment_index.h"
#include "client/core/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::bills {

struct CountedOccurrence {
  const json::Value* bill = nullptr;
  const json::Value* payment = nullptr; // null when the occurrence has no record
  std::string date;
  double amount = 0;         // the recorded amount, else the one in force on the date
  std::string_view currency; // the payment's, else the bill's
};

// The active bills' occurrences in [from, to] that count as paid on `today` and have no linked
// entry (`transactionId`), bill by bill in list order, each bill's in date order.
std::vector<CountedOccurrence> countedOccurrences(const json::Value& bills,
                                                  const PaymentIndex& payments,
                                                  std::string_view from, std::string_view to,
                                                  std::string_view today);

// The counted occurrences of the account's active bills from the day after the account's last
// reconciliation (else 1970-01-01) to today; none for an inactive account.
std::vector<CountedOccurrence> countedForAccount(const json::Value& bills,
                                                 const PaymentIndex& payments,
                                                 const json::Value& account,
                                                 std::string_view today);

// An occurrence as the entry balances count: id `recurring-{bill id}-{date}`, type `income` for
// an incoming bill else `payment`, method `card`, the date, amount and currency, the bill's
// category, the account, and `createdAt` at midnight UTC of the date.
json::Value billEntry(const CountedOccurrence& occurrence, std::string_view accountId,
                      json::Allocator& allocator);

// The entries that counted occurrences add to one account's balance.
json::Value billEntriesForAccount(const json::Value& document, const json::Value& account,
                                  std::string_view today, json::Allocator& allocator);

// The entries for every active account of the household, account by account.
json::Value billEntriesForBalances(const json::Value& bills, const json::Value& payments,
                                   const json::Value& accounts, std::string_view today,
                                   json::Allocator& allocator);

struct RecurringEntryId {
  std::string billId;
  std::string date;
};
// Reads `recurring-{bill id}-{date}` back; nothing unless the last ten characters are a date.
std::optional<RecurringEntryId> parseRecurringEntryId(std::string_view id);

} // namespace quorrel::bills
