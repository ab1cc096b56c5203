// The foreign currency an account brings, and the cash accounts that go with it.
#include "client/core/operations/accounts/tracked_currencies.h"

#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"

namespace quorrel::operations::accounts {

// Makes the given currency the household's foreign one if none is set yet, then has the matching
// cash accounts brought in line.
void trackAccountCurrency(OperationContext& context, std::string_view currency) {
  const validation::Household household = validation::readHousehold(settingsOf(context.document));
  // With home USD and nothing tracked, EUR passes; once EUR is stored, a later GBP changes
  // nothing.
  if (currency.empty() || currency == household.home || !household.foreign.empty()) return;
  json::Value& settings = writableSettings(context);
  json::setMember(settings, "foreignCurrency", currency, context.allocator());
  json::Value& accounts = writableList(context, "accounts");
  const std::string createdAt = nowTimestamp();
  ensureCashAccounts(
      accounts, settings,
      [&](std::string_view code) { return makeCashAccount(code, createdAt, context.allocator()); },
      context.allocator());
  // Cash accounts are marked whether new or not; a mark only has the record compared, so an
  // unchanged one gets no new `updatedAt`.
  for (const json::Value& account : accounts.GetArray())
    if (isCashAccount(account)) markRecord(context, "accounts", account);
}

} // namespace quorrel::operations::accounts
