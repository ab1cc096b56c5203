// Reading the household's currencies, and finding its foreign currency in its records.
#include "client/home/display/household_currencies.h"

#include "client/core/json_access.h"
#include "client/core/validators/validator_support.h"

#include <set>
#include <string_view>

namespace quorrel::display {
namespace {

// Views a household document as its settings and three record lists, then settles its home
// currency, single foreign currency, default rate and locale. householdMoneyOf binds references
// into the document, or to an empty value where a part is missing. readHouseholdCurrencies prefers
// the foreign currency from the settings and scans the records only without one.
const json::Value& listOf(const json::Value& document, std::string_view name) {
  const json::Value* list = json::arrayMember(document, name);
  return list ? *list : json::emptyArray();
}

void collectCurrencies(const json::Value& list, std::initializer_list<std::string_view> keys,
                       std::set<std::string, std::less<>>& codes) {
  if (!list.IsArray()) return;
  for (const json::Value& record : list.GetArray())
    for (std::string_view key : keys) {
      const std::string_view code = json::stringMember(record, key);
      // An empty code stands for the home currency, so it must not count as another currency.
      if (!code.empty()) codes.emplace(code);
    }
}

std::string usedForeignCurrency(const HouseholdMoney& household, std::string_view home) {
  std::set<std::string, std::less<>> codes;
  collectCurrencies(household.transactions, {"currency"}, codes);
  collectCurrencies(household.transfers, {"currency", "toCurrency"}, codes);
  collectCurrencies(household.accounts, {"currency"}, codes);
  codes.erase(std::string(home));
  // With home USD, the codes {EUR, USD} leave EUR; {EUR, GBP, USD} leave two, and no single
  // default rate could serve both, so the result is empty.
  return codes.size() == 1 ? *codes.begin() : std::string();
}

} // namespace

HouseholdMoney householdMoneyOf(const json::Value& document) {
  const json::Value* settings = json::objectMember(document, "settings");
  // The order must follow HouseholdMoney's members: all four share one type, so swapped lists
  // would still compile.
  return {settings ? *settings : json::emptyObject(), listOf(document, "transactions"),
          listOf(document, "transfers"), listOf(document, "accounts")};
}

HouseholdCurrencies readHouseholdCurrencies(const HouseholdMoney& household) {
  const validation::Household settings = validation::readHousehold(household.settings);
  HouseholdCurrencies currencies;
  currencies.home = settings.home;
  currencies.foreign =
      settings.tracksForeign() ? settings.foreign : usedForeignCurrency(household, settings.home);
  currencies.defaultRate = settings.defaultRate;
  currencies.locale = std::string(json::stringMember(household.settings, "locale"));
  if (currencies.locale.empty()) currencies.locale = "en-US";
  return currencies;
}

} // namespace quorrel::display
