// Adding an account and editing one.
#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/household_members.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/accounts/tracked_currencies.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"
#include "client/core/validators/validators.h"

#include <array>
#include <string>

namespace quorrel::operations::accounts {
namespace {

// What an edit keeps from the stored account: who made it, its statement history and its link
// to the bank feed.
constexpr std::array<std::string_view, 10> kCarriedOver = {
    "createdBy",   "reconciledBalance", "reconciledOn",       "reconcileHistory", "plaidAccountId",
    "plaidItemId", "institutionId",     "plaidAnchorBalance", "plaidAnchorOn",    "source"};

// One active cash account per currency.
void refuseSecondCashAccount(const json::Value& accounts, std::string_view currency,
                             std::string_view exceptId) {
  for (const json::Value& account : accounts.GetArray()) {
    // Archived cash accounts do not count, so a currency whose cash account was archived can get a
    // new one.
    if (!isCashAccount(account) || !isActiveAccount(account)) continue;
    if (json::stringMember(account, "currency") != currency) continue;
    // An account being edited must not clash with itself. A new account has no id to exempt and
    // passes an empty one.
    if (!exceptId.empty() && json::stringMember(account, "id") == exceptId) continue;
    validation::fail("A cash account for " + std::string(currency) + " already exists.");
  }
}

// Uses the same "date" and "value" members that updateAccount has setDatedPoint write, so later
// points match the first.
json::Value valuePoint(std::string_view date, double value, json::Allocator& allocator) {
  json::Value point(rapidjson::kObjectType);
  json::setMember(point, "date", date, allocator);
  json::setMember(point, "value", value, allocator);
  return point;
}

// Reads the account back from the document, as the callers have moved their own record into it by
// then. If the id is not found, no result is set.
void returnAccount(OperationContext& context, std::string_view id) {
  if (const json::Value* account = findById(listOf(context.document, "accounts"), id))
    setResult(context, "account", *account);
}

} // namespace

// Validates, refuses a second cash account, and only then builds and appends the record, so a
// refused request adds nothing.
void createAccount(OperationContext& context) {
  json::Allocator& allocator = context.allocator();
  const json::Value& accounts = listOf(context.document, "accounts");
  // The record is built from this validated value, not from the payload itself.
  json::Value clean =
      validateAccount(context.payload, settingsOf(context.document), accounts, allocator);
  // Copied into strings because they are still needed after the record has been moved into the
  // list.
  const std::string kind(json::stringMember(clean, "kind"));
  const std::string currency(json::stringMember(clean, "currency"));
  if (kind == "cash") refuseSecondCashAccount(accounts, currency, {});

  const std::string id = newId();
  json::Value record = recordWithId(id, clean, allocator);
  // An asset's value is its opening balance, so its history starts with that value dated today.
  if (kind == "asset") {
    json::Value history(rapidjson::kArrayType);
    history.PushBack(valuePoint(localToday(),
                                json::numberMember(record, "openingBalance").value_or(0),
                                allocator),
                     allocator);
    json::setMember(record, "valueHistory", std::move(history), allocator);
  }
  json::setMember(record, "createdAt", nowTimestamp(), allocator);
  if (recordsCreator(context.userKey))
    json::setMember(record, "createdBy", context.userKey, allocator);
  // The record is moved from here on; what follows uses the id, kind and currency instead.
  appendRecord(context, "accounts", std::move(record));

  if (kind != "cash") trackAccountCurrency(context, currency);
  returnAccount(context, id);
}

// Builds a fresh record from the validated payload and copies chosen stored members into it. A
// stored member that is neither in the validated value nor copied below is lost, so a new member
// that must survive edits belongs in kCarriedOver.
void updateAccount(OperationContext& context) {
  json::Allocator& allocator = context.allocator();
  const std::string id = requireRecordId(context.payload, "account");
  json::Value clean = validateAccount(context.payload, settingsOf(context.document),
                                      listOf(context.document, "accounts"), allocator);
  json::Value* stored = findById(writableList(context, "accounts"), id);
  if (!stored) failMissingRecord("Account not found.");
  requireEditRight(*stored, context.userKey);

  const std::string kind(json::stringMember(clean, "kind"));
  const std::string currency(json::stringMember(clean, "currency"));
  // A view into the stored account, valid until that account is overwritten near the end; it must
  // not be used after that.
  const std::string_view storedKind = json::stringMember(*stored, "kind");
  // Turning an account into cash, or moving a cash account to another currency, must not make a
  // second cash account of one currency.
  if (kind == "cash" &&
      (storedKind != "cash" || json::stringMember(*stored, "currency") != currency))
    refuseSecondCashAccount(listOf(context.document, "accounts"), currency, id);
  // Holdings may be moved to brokerage accounts alone, so a type change must not strand active
  // ones. Inactive holdings do not block it.
  if (storedKind == "brokerage" && kind != "brokerage") {
    for (const json::Value& holding : listOf(context.document, "holdings").GetArray()) {
      if (json::stringMember(holding, "accountId") == id && isActiveRecord(holding))
        validation::fail("Move or remove this brokerage’s holdings before changing its type.");
    }
  }

  json::Value record = recordWithId(id, clean, allocator);
  if (kind == "asset") {
    json::Value history(rapidjson::kArrayType);
    // An account that was not an asset before may have no history; it then starts from an empty
    // list.
    if (const json::Value* storedHistory = json::arrayMember(*stored, "valueHistory"))
      history = json::deepCopy(*storedHistory, allocator);
    // Sets the point for today, so an asset edited twice in a day keeps one point, with the later
    // value.
    setDatedPoint(history, localToday(), "value",
                  json::numberMember(record, "openingBalance").value_or(0), allocator);
    json::setMember(record, "valueHistory", std::move(history), allocator);
  }
  if (const json::Value* createdAt = json::member(*stored, "createdAt"))
    json::setMember(record, "createdAt", json::deepCopy(*createdAt, allocator), allocator);
  // Written after the validated members, so the stored value wins where both have the field. Deep
  // copies are needed because the stored account is about to be replaced.
  for (std::string_view field : kCarriedOver) {
    if (const json::Value* value = json::member(*stored, field))
      json::setMember(record, field, json::deepCopy(*value, allocator), allocator);
  }
  // The change wrapper restamps an edited record; an unchanged one keeps its stamp.
  if (const json::Value* updatedAt = json::member(*stored, "updatedAt"))
    json::setMember(record, "updatedAt", json::deepCopy(*updatedAt, allocator), allocator);
  *stored = std::move(record);
  // The pointer still refers to the same place in the list, which now holds the new record.
  markRecord(context, "accounts", *stored);

  // Runs after the account is stored. Cash accounts are left out, as in createAccount.
  if (kind != "cash") trackAccountCurrency(context, currency);
  returnAccount(context, id);
}

} // namespace quorrel::operations::accounts
