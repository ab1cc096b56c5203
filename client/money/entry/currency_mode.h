// Which currencies the entry form's amounts are in, from the type and the chosen account.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>

namespace quorrel::entry {

struct EntryHousehold;

enum class AmountMode {
  // A card or bank account in the foreign currency: a home amount and the foreign amount the
  // account saw; either may be given.
  ForeignCard,
  // A legacy ATM withdrawal: the home cash received, and the foreign amount debited when the
  // household tracks one.
  Withdrawal,
  // The account's own currency (home without an account), no foreign field.
  Plain,
};

struct CurrencyMode {
  AmountMode mode = AmountMode::Plain;
  std::string amountCurrency;
  // The foreign field is shown, in this currency; empty when it is not.
  std::string foreignCurrency;
  bool foreignRequired = false;
  bool homeAmountRequired = true;
};

// `account` may be nullptr (none chosen).
CurrencyMode currencyMode(const EntryHousehold& household, std::string_view type,
                          const json::Value* account);

// A half of the currency's smallest unit: 0.005 for two decimals, 0.5 for none.
double halfMinorUnit(std::string_view currency);

} // namespace quorrel::entry
