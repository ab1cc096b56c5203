// Account balances, account choices, payee suggestions and recent transfers.
#include "client/money/entry/figures/entry_figures.h"

#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/rules/locale_order.h"
#include "client/money/entry/entry_household.h"

#include <algorithm>

namespace quorrel::entry {

// Seeds every account with its opening balance first, since the later passes look accounts up by
// id and skip any entry or transfer side whose account is unknown. The map's keys are views rather
// than copies, so the result must not outlive the household's JSON or survive a change to it.
AccountBalances accountBalances(const EntryHousehold& household) {
  std::unordered_map<std::string_view, const json::Value*> byId;
  std::unordered_map<std::string_view, double> balances;
  if (!household.accounts.IsArray()) return balances;
  for (const json::Value& account : household.accounts.GetArray()) {
    const std::string_view id = json::stringMember(account, "id");
    byId.emplace(id, &account);
    balances[id] = json::numberMember(account, "openingBalance").value_or(0);
  }
  // Null for an unknown account or an asset, so neither adds a key nor moves a balance: an asset
  // stays at its opening value however many entries name it.
  auto counts = [&](std::string_view id) -> const json::Value* {
    const auto found = byId.find(id);
    if (found == byId.end() || json::stringMember(*found->second, "kind") == "asset")
      return nullptr;
    return found->second;
  };
  if (household.transactions.IsArray())
    for (const json::Value& entry : household.transactions.GetArray())
      if (const json::Value* account = counts(json::stringMember(entry, "accountId")))
        balances[json::stringMember(*account, "id")] +=
            operations::signedEffect(entry, *account, household.settings);
  if (household.transfers.IsArray())
    for (const json::Value& transfer : household.transfers.GetArray()) {
      // The two sides are looked up separately, so a transfer between an asset and another account
      // still moves the other account.
      if (const json::Value* from = counts(json::stringMember(transfer, "fromAccountId")))
        balances[json::stringMember(*from, "id")] -=
            json::numberMember(transfer, "amount").value_or(0);
      if (const json::Value* to = counts(json::stringMember(transfer, "toAccountId"))) {
        // A present toAmount wins, even when it is 0; otherwise the amount sent is used. With
        // amount 100 and toAmount 90 the source loses 100 and the destination gains 90; without
        // toAmount it gains 100.
        const auto received = json::numberMember(transfer, "toAmount");
        balances[json::stringMember(*to, "id")] +=
            received ? *received : json::numberMember(transfer, "amount").value_or(0);
      }
    }
  return balances;
}

std::vector<AccountChoice> entryAccountChoices(const EntryHousehold& household,
                                               std::string_view keptAccountId) {
  return entryAccountChoices(household, keptAccountId, accountBalances(household));
}

std::vector<AccountChoice> entryAccountChoices(const EntryHousehold& household,
                                               std::string_view keptAccountId,
                                               const AccountBalances& balances) {
  std::vector<AccountChoice> choices;
  if (!household.accounts.IsArray()) return choices;
  for (const json::Value& account : household.accounts.GetArray()) {
    const std::string_view id = json::stringMember(account, "id");
    const std::string_view kind = json::stringMember(account, "kind");
    // The empty check stops an account with an empty id from counting as kept when the caller
    // keeps none.
    const bool kept = !keptAccountId.empty() && id == keptAccountId;
    // A kept account skips all these filters, so an entry on an inactive account or a loan can
    // still show its own account.
    if (!kept && (!isActiveAccount(account) || kind == "asset" || kind == "loan")) continue;
    const auto balance = balances.find(id);
    choices.push_back({&account, id, json::stringMember(account, "name"),
                       currencyOf(account, household), kind,
                       balance == balances.end() ? 0.0 : balance->second});
  }
  // Stable, so accounts with equal balances stay in the household's order.
  std::stable_sort(choices.begin(), choices.end(),
                   [](const AccountChoice& left, const AccountChoice& right) {
                     return left.balance > right.balance;
                   });
  return choices;
}

std::vector<PayeeSuggestion> entryPayeeSuggestions(const EntryHousehold& household) {
  return payeeSuggestions(household.transactions, LocaleOrder(household.locale));
}

std::vector<const json::Value*> recentTransfers(const EntryHousehold& household,
                                                std::size_t limit) {
  std::vector<const json::Value*> transfers;
  if (!household.transfers.IsArray()) return transfers;
  for (const json::Value& transfer : household.transfers.GetArray())
    transfers.push_back(&transfer);
  // Dates and creation times compare as text, which is chronological only while they share a
  // fixed-width, year-first form: "2024-05-10" sorts ahead of "2024-05-09", but so would
  // "2024-5-9".
  std::stable_sort(
      transfers.begin(), transfers.end(), [](const json::Value* left, const json::Value* right) {
        const auto leftDate = json::stringMember(*left, "date");
        const auto rightDate = json::stringMember(*right, "date");
        if (leftDate != rightDate) return leftDate > rightDate;
        return json::stringMember(*left, "createdAt") > json::stringMember(*right, "createdAt");
      });
  // Only ever shrinks: resizing a shorter list up to the limit would pad it with null pointers.
  if (transfers.size() > limit) transfers.resize(limit);
  return transfers;
}

} // namespace quorrel::entry
