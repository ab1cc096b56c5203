// Deleting an account with everything booked on it, keeping the other side of its transfers whole.
#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_links.h"
#include "client/core/operations/accounts/household_members.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"

#include <string>
#include <vector>

namespace quorrel::operations::accounts {
namespace {

// The entry that replaces a removed transfer on the account that stays, so its balance does not
// move: what it received comes in, what it sent goes out.
json::Value balanceKeepingEntry(const json::Value& transfer, bool stayingSideReceived,
                                std::string_view stayingId, std::string_view removedName,
                                json::Allocator& allocator) {
  json::Value entry(rapidjson::kObjectType);
  json::setMember(entry, "id", newId(), allocator);
  json::setMember(entry, "type", stayingSideReceived ? "income" : "payment", allocator);
  json::setMember(entry, "method", "card", allocator);
  json::setMember(entry, "date", json::stringMember(transfer, "date"), allocator);
  double amount = json::numberMember(transfer, "amount").value_or(0);
  std::string_view currency = json::stringMember(transfer, "currency");
  if (stayingSideReceived) {
    if (auto received = json::numberMember(transfer, "toAmount")) amount = *received;
    if (auto code = json::stringMember(transfer, "toCurrency"); !code.empty()) currency = code;
  }
  json::setMember(entry, "amount", amount, allocator);
  json::setMember(entry, "currency", currency, allocator);
  json::setMember(entry, "category", "untracked", allocator);
  if (auto rate = json::numberMember(transfer, "rate"))
    json::setMember(entry, "rate", *rate, allocator);
  const std::string name = removedName.empty() ? "a deleted account" : std::string(removedName);
  json::setMember(entry, "note", "Balance kept after removing " + name, allocator);
  json::setMember(entry, "accountId", stayingId, allocator);
  json::setMember(entry, "createdAt", nowTimestamp(), allocator);
  return entry;
}

// Removes `field` from every record of the list that names the account there.
void unlink(OperationContext& context, std::string_view list, std::string_view field,
            std::string_view accountId, std::initializer_list<std::string_view> alsoRemoved = {}) {
  json::Value* records = json::arrayMember(context.document, list);
  if (!records) return;
  for (json::Value& record : records->GetArray()) {
    if (json::stringMember(record, field) != accountId) continue;
    json::removeMember(record, field);
    for (std::string_view other : alsoRemoved)
      json::removeMember(record, other);
    markRecord(context, list, record);
  }
}

} // namespace

void deleteAccount(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "account");
  const json::Value* account = findById(listOf(context.document, "accounts"), id);
  if (!account) failMissingRecord("Account not found.");
  // Its entries would go with it while the account itself comes straight back, empty.
  if (isCashAccount(*account))
    validation::fail("Cash pots are managed automatically and cannot be deleted.");
  requireEditRight(*account, context.userKey);
  const std::string name(json::stringMember(*account, "name"));

  removeRecords(
      context, "transactions",
      [&](const json::Value& entry) { return json::stringMember(entry, "accountId") == id; },
      [&](const json::Value& entry) { dropAttachments(context, entry); });

  // The other side of each of its transfers keeps its balance through an entry of its own.
  std::vector<json::Value> keepers;
  auto touches = [&](const json::Value& transfer) {
    return json::stringMember(transfer, "fromAccountId") == id ||
           json::stringMember(transfer, "toAccountId") == id;
  };
  for (const json::Value& transfer : listOf(context.document, "transfers").GetArray()) {
    if (!touches(transfer)) continue;
    const bool outgoing = json::stringMember(transfer, "fromAccountId") == id;
    const std::string_view otherId =
        json::stringMember(transfer, outgoing ? "toAccountId" : "fromAccountId");
    const json::Value* other = findById(listOf(context.document, "accounts"), otherId);
    if (!other || otherId == id || isCashAccount(*other)) continue;
    keepers.push_back(balanceKeepingEntry(transfer, outgoing, otherId, name, context.allocator()));
  }
  removeRecords(context, "transfers", touches);
  for (json::Value& keeper : keepers)
    appendRecord(context, "transactions", std::move(keeper));

  removeRecords(context, "holdings", [&](const json::Value& holding) {
    return json::stringMember(holding, "accountId") == id;
  });
  unlink(context, "bills", "accountId", id);
  // An earmarked portion means nothing without the account it was part of.
  unlink(context, "goals", "accountId", id, {"accountPortion"});
  unlink(context, "accounts", "linkedAssetId", id);
  removeAccountRules(context, id);
  unbindImportProfiles(context, id);
  removeRecords(context, "accounts",
                [&](const json::Value& stored) { return json::stringMember(stored, "id") == id; });
}

} // namespace quorrel::operations::accounts
