// The currencies and locale a household shows money in.
#pragma once

#include "client/core/json.h"

#include <string>

namespace quorrel::display {

// The parts of a household that currency display reads. Each list is the document's list, or an
// empty list when it is missing or not a list.
struct HouseholdMoney {
  const json::Value& settings;
  const json::Value& transactions;
  const json::Value& transfers;
  const json::Value& accounts;
};
// The document must outlive the result.
HouseholdMoney householdMoneyOf(const json::Value& document);

struct HouseholdCurrencies {
  std::string home;       // "USD" when unset
  std::string foreign;    // empty when there is none
  double defaultRate = 0; // home units per foreign unit; 0 when unset
  std::string locale;     // "en-US" when unset
};

// The foreign currency is `settings.foreignCurrency` when it is set to a code other than home;
// else the one currency other than home that the transactions, both sides of the transfers and
// the accounts use, and none when they use zero or several.
HouseholdCurrencies readHouseholdCurrencies(const HouseholdMoney& household);

} // namespace quorrel::display
