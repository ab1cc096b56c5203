// The members of a transaction that a balance needs, read in one walk over the record: the
// balances read every entry of the household, and a lookup per member would dominate their time.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <string_view>

namespace quorrel::accounts {

// Read tolerantly: a missing or wrong-typed member reads as absent; of a member written twice the
// first counts, as a lookup would find it. The views point into the record.
struct LedgerEntry {
  std::string_view accountId;
  std::string_view type;
  std::string_view currency;
  std::optional<double> amount;
  std::optional<double> rate;
  std::optional<double> foreignAmount;
};

LedgerEntry readLedgerEntry(const json::Value& entry);

// The entry's signed effect on an account in `accountCurrency`, by the account operations' rule
// (signedEffect): income adds, payment and withdrawal subtract; in another currency it counts
// `foreignAmount`, else amount ÷ its rate or the default rate, else nothing.
double ledgerEffect(const LedgerEntry& entry, std::string_view accountCurrency, double defaultRate);

} // namespace quorrel::accounts
