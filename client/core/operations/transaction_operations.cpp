// The `transactions` resource: entries made, changed, confirmed and deleted one by one or in a
// batch; the reconciliation pool's operations are in reconciliation_pool.cpp.
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/entry_batches.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/reconciliation_pool.h"
#include "client/core/operations/resources.h"
#include "client/core/operations/transaction_edits.h"
#include "client/core/rules/categories.h"
#include "client/core/validators/validators.h"

#include <string>
#include <vector>

namespace quorrel::operations {
namespace {

// The amount from which a reconciliation entry cannot be deleted: 0.005 and 0.01 are held, while
// 0.004, zero and negative amounts may go.
constexpr double kSmallestKeptAmount = 0.005;

// The empty list is static so that the returned reference stays valid for as long as a caller uses
// it.
const json::Value& noRules() {
  static const json::Value rules(rapidjson::kArrayType);
  return rules;
}

// New entries are validated with the saved category rules; an update gets an empty list, so the
// rules have no say in an edit. The clean record is built in the context's allocator, which lets
// its values be moved into the document.
json::Value validate(OperationContext& context, const json::Value& draft, bool withRules) {
  const json::Value& document = context.document;
  return validateTransaction(draft, settingsOf(document), listOf(document, "accounts"),
                             withRules ? categoryRulesOf(document) : noRules(),
                             context.allocator());
}

// The reference points into the transactions list, so it must not be used after an entry is added
// or removed.
json::Value& storedTransaction(OperationContext& context, std::string_view id) {
  json::Value* entry = findById(writableList(context, "transactions"), id);
  if (!entry) failMissingRecord("Transaction not found.");
  return *entry;
}

void create(OperationContext& context) {
  json::Value clean = validate(context, context.payload, true);
  const json::Value& stored = storeNewEntry(context, "transactions", clean, nowTimestamp());
  setResult(context, "transaction", stored);
}

void update(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "transaction");
  // Validation comes before the writable list is requested, so a refused draft leaves the stored
  // entry as it was.
  json::Value clean = validate(context, context.payload, false);
  json::Value& stored = storedTransaction(context, id);
  // The payload is passed along with the clean record because it shows whether a missing payee or
  // note was cleared or merely left out.
  updateStoredTransaction(context, stored, clean, context.payload);
  setResult(context, "transaction", stored);
}

void createBatch(OperationContext& context) {
  const json::Value* drafts = payloadList(context.payload, "drafts");
  json::Value stored(rapidjson::kArrayType);
  // A missing or empty `drafts` list is not an error; the result is then an empty `transactions`
  // list.
  if (sizeOf(drafts) > 0) {
    checkBatchSize(drafts->Size(), context.document);
    std::vector<json::Value> clean;
    clean.reserve(drafts->Size());
    // All drafts are validated before any is stored, so one bad draft throws and none of the batch
    // is saved.
    for (const json::Value& draft : drafts->GetArray())
      clean.push_back(validate(context, draft, true));
    const std::vector<json::SizeType> positions =
        storeEntries(context, EntryList::Transactions, clean, nowTimestamp());
    // The list is read after storing, since the positions refer to it as it stands then. The
    // copies go into the result's allocator, apart from the document.
    const json::Value& transactions = listOf(context.document, "transactions");
    for (json::SizeType position : positions)
      stored.PushBack(json::deepCopy(transactions[position], context.resultAllocator()),
                      context.resultAllocator());
  }
  json::setMember(context.result, "transactions", std::move(stored), context.resultAllocator());
}

// Another transaction or any transfer carries the key.
bool keyCarriedElsewhere(const json::Value& document, std::string_view key,
                         const json::Value& entry) {
  // The entry is told apart by address, not by id, so the caller must pass the element inside the
  // document; a copy would match its own stored original.
  for (const json::Value& other : listOf(document, "transactions").GetArray())
    if (&other != &entry && json::stringMember(other, "importKey") == key) return true;
  for (const json::Value& transfer : listOf(document, "transfers").GetArray())
    if (json::stringMember(transfer, "importKey") == key) return true;
  return false;
}

// False for an account that no longer exists as well as for one without a `plaidAccountId`.
bool accountLinkedToBankFeed(const json::Value& document, std::string_view accountId) {
  const json::Value* account = findById(listOf(document, "accounts"), accountId);
  return account && !json::stringMember(*account, "plaidAccountId").empty();
}

// Both refusals are decided before anything is changed. `entry` and `key` point into the list, so
// they are valid only until the removal at the end.
void remove(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "transaction");
  const std::optional<json::SizeType> index = transactionIndex(context.document, id);
  if (!index) failMissingRecord("Transaction not found.");
  const json::Value& entry = listOf(context.document, "transactions")[*index];
  const std::optional<double> amount = json::numberMember(entry, "amount");
  if (isUntrackedCategory(json::stringMember(entry, "category")) && amount &&
      *amount >= kSmallestKeptAmount)
    throw ValidationError("A reconciliation entry can't be deleted — it keeps your balance in "
                          "check. Open it to itemize instead.");
  const std::string_view key = json::stringMember(entry, "importKey");
  // All three conditions must hold to refuse. If a transfer or a second transaction carries the
  // same "plaid:" key, or the account is no longer linked, the entry can be deleted.
  if (key.starts_with("plaid:") && !keyCarriedElsewhere(context.document, key, entry) &&
      accountLinkedToBankFeed(context.document, json::stringMember(entry, "accountId")))
    throw ValidationError("This one came from your bank, so it can't be deleted while the account "
                          "is connected. Edit it instead, or disconnect the bank first.");
  // The position found above is still right because nothing in between has altered the list.
  removeTransactionAt(context, *index);
}

// Confirming only takes the `pending` member away. An entry that has none follows the same path
// and is still marked and returned.
void confirm(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "transaction");
  json::Value& stored = storedTransaction(context, id);
  markRecord(context, "transactions", stored);
  json::removeMember(stored, "pending");
  setResult(context, "transaction", stored);
}

} // namespace

void runTransactionOperation(std::string_view op, OperationContext& context) {
  if (op == "create") return create(context);
  if (op == "update") return update(context);
  if (op == "createBatch") return createBatch(context);
  if (op == "itemize") return itemize(context);
  if (op == "reitemize") return reitemize(context);
  if (op == "unitemize") return unitemize(context);
  if (op == "delete") return remove(context);
  if (op == "confirm") return confirm(context);
  failUnknownOperation();
}

} // namespace quorrel::operations
