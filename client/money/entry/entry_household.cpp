// Reading the household once for a form.
#include "client/money/entry/entry_household.h"

#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"

namespace quorrel::entry {

// Gathers what the entry forms need from the finance data, holding the JSON lists by reference and
// the currencies and locale as its own strings. Defaults are filled in before use, and the home
// currency must be settled before the foreign one is compared with it: with home unset and foreign
// "USD", both are "USD" and no foreign currency is tracked. The look-ups scan the account list and
// return pointers into it.
EntryHousehold entryHousehold(const operations::FinanceData& data) {
  const json::Value& settings = data.settings();
  EntryHousehold household{settings,
                           data.accounts(),
                           data.transactions(),
                           data.transfers(),
                           std::string(json::stringMember(settings, "homeCurrency")),
                           std::string(json::stringMember(settings, "foreignCurrency")),
                           std::string(json::stringMember(settings, "locale"))};
  if (household.home.empty()) household.home = "USD";
  if (household.foreign == household.home) household.foreign.clear();
  if (household.locale.empty()) household.locale = "en-US";
  return household;
}

const json::Value* EntryHousehold::account(std::string_view id) const {
  // An empty id means no account was chosen; it must not match an account that lacks an id.
  if (id.empty() || !accounts.IsArray()) return nullptr;
  for (const json::Value& account : accounts.GetArray())
    if (json::stringMember(account, "id") == id) return &account;
  return nullptr;
}

const json::Value* EntryHousehold::homeCashAccount() const {
  if (!accounts.IsArray()) return nullptr;
  for (const json::Value& account : accounts.GetArray())
    if (json::stringMember(account, "kind") == "cash" &&
        json::stringMember(account, "currency") == home && isActiveAccount(account))
      return &account;
  return nullptr;
}

std::string currencyOf(const json::Value& record, const EntryHousehold& household) {
  const std::string_view code = json::stringMember(record, "currency");
  return code.empty() ? household.home : std::string(code);
}

bool isActiveAccount(const json::Value& account) {
  const json::Value* active = json::member(account, "active");
  // Only a boolean false makes an account inactive; a missing or null `active` counts as active.
  return !(active && active->IsBool() && !active->GetBool());
}

} // namespace quorrel::entry
