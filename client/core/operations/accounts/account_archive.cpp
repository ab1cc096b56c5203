// Archiving an account with its loose ends (balance, positions, bills, goals) and restoring it.
#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/accounts/account_links.h"
#include "client/core/operations/accounts/household_members.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/accounts/transfers.h"
#include "client/core/operations/number_text.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"

#include <cmath>
#include <string>

namespace quorrel::operations::accounts {
namespace {

bool isAsset(const json::Value& account) {
  return json::stringMember(account, "kind") == "asset";
}

// Where the closing account's things go; an empty id names nothing.
struct Destinations {
  std::string balance;
  std::string holdings;
  std::string bills;
  std::string goals;
};

// Refuses an unknown id, the closing account itself and an archived account. The dereference at
// the end relies on validation::fail not returning.
const json::Value& openTarget(const json::Value& accounts, std::string_view targetId,
                              std::string_view closingId) {
  const json::Value* target = findById(accounts, targetId);
  if (!target || targetId == closingId || !isActiveAccount(*target))
    validation::fail("Choose an account that is still open.");
  return *target;
}

// Checks all four destinations before anything is moved, so a bad choice cannot leave some records
// moved and others not. Empty ids are skipped.
void checkDestinations(const json::Value& accounts, const json::Value& account,
                       const Destinations& to) {
  const std::string_view id = json::stringMember(account, "id");
  for (const std::string* targetId : {&to.balance, &to.holdings, &to.bills, &to.goals})
    if (!targetId->empty()) openTarget(accounts, *targetId, id);
  // settleBalance makes a transfer with one amount and one currency and no conversion, so both
  // accounts must share the currency.
  if (!to.balance.empty() && json::stringMember(openTarget(accounts, to.balance, id), "currency") !=
                                 json::stringMember(account, "currency"))
    validation::fail("Move the balance to a same-currency account.");
  if (!to.holdings.empty() &&
      json::stringMember(openTarget(accounts, to.holdings, id), "kind") != "brokerage")
    validation::fail("Move positions to a brokerage account.");
  // Any open account that is not an asset will do, including a brokerage.
  if (!to.bills.empty() && isAsset(openTarget(accounts, to.bills, id)))
    validation::fail("Choose a spendable account for bills.");
  if (!to.goals.empty() && isAsset(openTarget(accounts, to.goals, id)))
    validation::fail("Choose a spendable account for goals.");
}

void moveRecords(OperationContext& context, std::string_view list, std::string_view fromId,
                 std::string_view toId) {
  // Without a destination the records stay as they are, still pointing at the closing account.
  if (toId.empty()) return;
  json::Value* records = json::arrayMember(context.document, list);
  if (!records) return;
  for (json::Value& record : records->GetArray()) {
    if (json::stringMember(record, "accountId") != fromId) continue;
    json::setMember(record, "accountId", toId, context.allocator());
    // Marks just the records whose account changed; others in the list are left unmarked.
    markRecord(context, list, record);
  }
}

// The closing balance, rounded to 4 decimals, moves to the target: out when positive, in from
// the target (paying it off) when negative.
void settleBalance(OperationContext& context, const json::Value& account,
                   std::string_view targetId) {
  // A balance of 120.50 becomes a transfer of 120.50 to the target. A balance of -80 becomes a
  // transfer of 80 from the target, so the amount is positive either way and the account ends at
  // zero.
  const double balance = roundTo4Decimals(accountBalance(context.document, account));
  // Less than half a cent either way is a rounding remainder, not worth a transfer.
  if (std::fabs(balance) < 0.005) return;
  const std::string_view id = json::stringMember(account, "id");
  const std::string name(json::stringMember(account, "name"));
  const std::string currency(json::stringMember(account, "currency"));
  json::Value transfer = balance > 0
                             ? makeTransfer(localToday(), id, targetId, balance, currency,
                                            "Closing balance from " + name, context.allocator())
                             : makeTransfer(localToday(), targetId, id, -balance, currency,
                                            "Paid off " + name, context.allocator());
  appendRecord(context, "transfers", std::move(transfer));
}

// Goes through writableList, not listOf, because both callers change the account they get.
json::Value& accountToChange(OperationContext& context, std::string_view id) {
  json::Value* account = findById(writableList(context, "accounts"), id);
  if (!account) validation::fail("Account not found.");
  return *account;
}

} // namespace

// Works in two stages: all checks on the account, the user's right and the destinations come
// first, then the balance, the linked records and finally the account itself are changed.
void archiveAccount(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "account");
  const json::Value& accounts = listOf(context.document, "accounts");
  const json::Value* account = findById(accounts, id);
  if (!account) validation::fail("Account not found.");
  if (isCashAccount(*account))
    validation::fail("Cash pots are managed automatically and cannot be archived.");
  requireEditRight(*account, context.userKey);
  // Archiving twice changes nothing: the first `archivedAt` date stays and no second closing
  // transfer is made.
  if (!isActiveAccount(*account)) return;

  Destinations to;
  // An asset holds a value, not a balance: there is nothing to move.
  if (!isAsset(*account)) to.balance = textArgument(context.payload, "balanceTarget");
  to.holdings = textArgument(context.payload, "moveHoldingsTo");
  to.bills = textArgument(context.payload, "reassignBillsTo");
  to.goals = textArgument(context.payload, "reassignGoalsTo");
  // The last check before the first change; from here on the document is modified.
  checkDestinations(accounts, *account, to);

  // Without a balance target no transfer is made, and the archived account keeps its balance.
  if (!to.balance.empty()) settleBalance(context, *account, to.balance);
  moveRecords(context, "holdings", id, to.holdings);
  moveRecords(context, "bills", id, to.bills);
  moveRecords(context, "goals", id, to.goals);
  unbindImportProfiles(context, id);

  // Looked up again for writing: the earlier pointer is const and was taken before the steps above
  // changed the document.
  json::Value& closing = accountToChange(context, id);
  json::setMemberBool(closing, "active", false, context.allocator());
  json::setMember(closing, "archivedAt", localToday(), context.allocator());
  markRecord(context, "accounts", closing);
}

// Reopens the account and nothing more. The closing transfer stays, and positions, bills and goals
// moved at archiving remain with their new accounts.
void unarchiveAccount(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "account");
  json::Value& account = accountToChange(context, id);
  requireEditRight(account, context.userKey);
  json::setMemberBool(account, "active", true, context.allocator());
  // The date is removed, not emptied, so a reopened account carries no trace of an archive date.
  json::removeMember(account, "archivedAt");
  markRecord(context, "accounts", account);
}

} // namespace quorrel::operations::accounts
