// Finding and describing the accounts a statement can go into.
#include "client/money/import/statement_accounts.h"

#include "client/core/cash_accounts.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"

namespace quorrel::statement {

// Looks up accounts in the JSON data and answers what an import asks of them: whether one can
// receive a statement, and which currency applies. The lookup returns a pointer into the given
// array, or null for an empty or unknown id, so the result must not outlive that array.
const json::Value* accountById(const json::Value& accounts, std::string_view id) {
  if (id.empty() || !accounts.IsArray()) return nullptr;
  for (const json::Value& account : accounts.GetArray())
    if (json::stringMember(account, "id") == id) return &account;
  return nullptr;
}

bool takesStatements(const json::Value& account) {
  const std::string_view kind = json::stringMember(account, "kind");
  return isActiveAccount(account) && kind != "asset" && kind != "cash";
}

// Falls back in steps: the account's own currency, then the home currency from the settings, then
// USD. An unknown account id is therefore not an error.
std::string statementCurrency(const operations::FinanceData& data, std::string_view accountId) {
  if (const json::Value* account = accountById(data.accounts(), accountId))
    if (const std::string_view currency = json::stringMember(*account, "currency");
        !currency.empty())
      return std::string(currency);
  const std::string_view home = json::stringMember(data.settings(), "homeCurrency");
  return std::string(home.empty() ? "USD" : home);
}

std::string plural(std::size_t count, std::string_view word) {
  return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

} // namespace quorrel::statement
