// Logging and removing transfers, and the transfers other operations make.
#include "client/core/dates.h"
#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/accounts/transfers.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validators.h"

namespace quorrel::operations::accounts {

// Creates transfer records in two ways and deletes them by id. makeTransfer builds a record
// straight from its arguments and leaves checking and storing to its caller, while addTransfer
// validates the payload against the settings and accounts, appends the record to `transfers` and
// returns it as the result.
json::Value makeTransfer(std::string_view date, std::string_view fromAccountId,
                         std::string_view toAccountId, double amount, std::string_view currency,
                         std::string_view note, json::Allocator& allocator) {
  json::Value transfer(rapidjson::kObjectType);
  json::setMember(transfer, "id", newId(), allocator);
  json::setMember(transfer, "date", date, allocator);
  json::setMember(transfer, "fromAccountId", fromAccountId, allocator);
  json::setMember(transfer, "toAccountId", toAccountId, allocator);
  json::setMember(transfer, "amount", amount, allocator);
  json::setMember(transfer, "currency", currency, allocator);
  json::setMember(transfer, "note", note, allocator);
  json::setMember(transfer, "createdAt", nowTimestamp(), allocator);
  return transfer;
}

void addTransfer(OperationContext& context) {
  json::Allocator& allocator = context.allocator();
  // Validation runs before anything is appended, so a refused payload adds no record.
  json::Value clean = validateTransfer(context.payload, settingsOf(context.document),
                                       listOf(context.document, "accounts"), allocator);
  json::Value transfer = recordWithId(newId(), clean, allocator);
  json::setMember(transfer, "createdAt", nowTimestamp(), allocator);
  // The result is taken from what appendRecord returns, because `transfer` has been moved from by
  // then.
  setResult(context, "transfer", appendRecord(context, "transfers", std::move(transfer)));
}

void deleteTransfer(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "transfer");
  // The removal covers every transfer with this id, and its count shows whether there was one.
  const std::size_t removed = removeRecords(context, "transfers", [&](const json::Value& transfer) {
    return json::stringMember(transfer, "id") == id;
  });
  // Deleting the same id a second time ends here as a missing record.
  if (removed == 0) failMissingRecord("Transfer not found.");
}

} // namespace quorrel::operations::accounts
