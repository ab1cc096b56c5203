// A household read from JSON text for the entry form's tests.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/money/entry/entry_household.h"

#include <memory>
#include <string>
#include <string_view>

namespace quorrel::entry::testing {

// Settings (without braces) and the account list of a EUR household that keeps USD, written the
// German way, with a bank account, a USD card, a USD cash pot and a loan.
inline constexpr std::string_view kAccounts = R"([
  {"id":"sys-cash-EUR","name":"EUR - Cash","kind":"cash","openingBalance":50,"currency":"EUR","active":true},
  {"id":"sys-cash-USD","name":"USD - Cash","kind":"cash","openingBalance":20,"currency":"USD","active":true},
  {"id":"giro","name":"Girokonto","kind":"bank","openingBalance":1000,"currency":"EUR","active":true},
  {"id":"visa","name":"Visa","kind":"card","openingBalance":-100,"currency":"USD","active":true},
  {"id":"loan","name":"Car loan","kind":"loan","openingBalance":-5000,"currency":"EUR","active":true,"minimumPayment":250},
  {"id":"house","name":"House","kind":"asset","openingBalance":300000,"currency":"EUR","active":true},
  {"id":"old","name":"Old savings","kind":"savings","openingBalance":10,"currency":"EUR","active":false}])";

inline constexpr std::string_view kSettings =
    R"("homeCurrency":"EUR","foreignCurrency":"USD","locale":"de-DE","defaultRate":0.9,
    "categories":["groceries","dining","rent","pets","other"],
    "incomeCategories":["salary","interest","other"],
    "categoryGroups":{"food":["groceries","dining"],"housing":["rent"],"family":["groceries","other"],"treats":["groceries"]})";

struct Household {
  explicit Household(std::string_view text)
      : data(operations::toFinanceData(std::make_shared<json::Document>(json::parse(text)),
                                       "local")),
        entry(entryHousehold(data)) {}

  operations::FinanceData data;
  EntryHousehold entry;
};

inline std::string household(std::string_view settings = kSettings,
                             std::string_view accounts = kAccounts,
                             std::string_view rest = R"("transactions":[],"transfers":[])") {
  return "{\"settings\":{" + std::string(settings) + "},\"accounts\":" + std::string(accounts) +
         "," + std::string(rest) + "}";
}

} // namespace quorrel::entry::testing
