// The members of a transaction that the dashboard reads, taken in one walk over the record.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <string_view>

namespace quorrel::dashboard {

// Read tolerantly: a missing or wrong-typed member reads as absent (empty, 0, false). The views
// point into the record, which must outlive them.
struct EntryFields {
  std::string_view type;
  std::string_view category;
  std::string_view date;
  std::string_view currency;
  std::string_view accountId;
  std::string_view createdAt;
  std::string_view method;
  std::string_view group;
  double amount = 0;
  bool amountIsNumber = false; // `amount` was stored as a number
  double rate = 0;
  std::optional<double> foreignAmount;
  bool hidden = false;
  const json::Value* tags = nullptr;   // an array when set
  const json::Value* splits = nullptr; // an array when set
};

EntryFields readEntryFields(const json::Value& entry);

// A payment whose category is neither `atm` nor `interest` and that is not hidden.
bool isSpending(const EntryFields& entry);

// The entry's signed effect on an account in `accountCurrency`, by the same rule as the account
// balances (signedEffect): income adds, payment and withdrawal subtract; in another currency it
// counts `foreignAmount`, else amount ÷ its rate or the default rate, else nothing.
double effectOnAccount(const EntryFields& entry, std::string_view accountCurrency,
                       double defaultRate);

} // namespace quorrel::dashboard
