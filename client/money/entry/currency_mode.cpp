// The entry form's currency modes.
#include "client/money/entry/currency_mode.h"

#include "client/core/currencies.h"
#include "client/core/json_access.h"
#include "client/money/entry/entry_household.h"

#include <cmath>

namespace quorrel::entry {

// Settles a withdrawal first, without looking at the account, then a non-cash account in the
// tracked foreign currency, and leaves everything else in the account's own currency.
CurrencyMode currencyMode(const EntryHousehold& household, std::string_view type,
                          const json::Value* account) {
  CurrencyMode mode;
  if (type == "withdrawal") {
    mode.mode = AmountMode::Withdrawal;
    mode.amountCurrency = household.home;
    if (household.tracksForeign()) {
      mode.foreignCurrency = household.foreign;
      mode.foreignRequired = true;
    }
    return mode;
  }
  const std::string accountCurrency =
      account ? currencyOf(*account, household) : std::string(household.home);
  // A cash account in the foreign currency falls through to the plain mode, with its amount in
  // that currency and no second field.
  if (account && household.tracksForeign() && json::stringMember(*account, "kind") != "cash" &&
      accountCurrency == household.foreign) {
    mode.mode = AmountMode::ForeignCard;
    mode.amountCurrency = household.home;
    mode.foreignCurrency = household.foreign;
    mode.homeAmountRequired = false;
    return mode;
  }
  mode.amountCurrency = accountCurrency;
  return mode;
}

double halfMinorUnit(std::string_view currency) {
  // Three decimals give 0.001 / 2 = 0.0005. The result is a binary fraction, so it can be slightly
  // off the decimal value.
  return std::pow(10.0, -describeCurrency(currency).decimals) / 2;
}

} // namespace quorrel::entry
