// What the entry forms list, for the forms, their tests and the benchmarks: the accounts with
// their balances, payee suggestions and the latest transfers.
#pragma once

#include "client/core/json.h"
#include "client/core/rules/payees.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorrel::entry {

struct EntryHousehold;

// Every account's balance in its own currency, from one pass over the entries and transfers: an
// asset's is its opening value, any other's its opening balance plus its entries' signed effects
// and its transfers.
using AccountBalances = std::unordered_map<std::string_view, double>;
AccountBalances accountBalances(const EntryHousehold& household);

struct AccountChoice {
  const json::Value* account = nullptr;
  std::string_view id;
  std::string_view name;
  std::string currency;
  std::string_view kind;
  double balance = 0;
};

// The entry form's accounts: the active ones except manual assets and loans (the entry's own
// account stays, whatever it is), by balance, highest first.
std::vector<AccountChoice> entryAccountChoices(const EntryHousehold& household,
                                               std::string_view keptAccountId);
// The same from balances already counted (they read every entry, so a sheet keeps them).
std::vector<AccountChoice> entryAccountChoices(const EntryHousehold& household,
                                               std::string_view keptAccountId,
                                               const AccountBalances& balances);

// The payees of the household's entries (withdrawals and ATM entries left out), most frequent
// first, ties alphabetically in the household's locale; at most 200.
std::vector<PayeeSuggestion> entryPayeeSuggestions(const EntryHousehold& household);

// The `limit` latest transfers, by date, then by creation, newest first.
std::vector<const json::Value*> recentTransfers(const EntryHousehold& household,
                                                std::size_t limit = 12);

} // namespace quorrel::entry
