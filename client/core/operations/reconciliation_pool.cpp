// Itemizing an untracked reconciliation entry, and undoing or changing an itemized entry.
#include "client/core/operations/reconciliation_pool.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/entry_batches.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/transaction_edits.h"
#include "client/core/rules/categories.h"
#include "client/core/validators/validators.h"

#include <cmath>
#include <string>
#include <vector>

namespace quorrel::operations {
namespace {

// Stands in for the household's category rules when reitemize validates an edit, so none of them
// reaches that check. It is static because callers receive a reference.
const json::Value& noRules() {
  static const json::Value rules(rapidjson::kArrayType);
  return rules;
}

// Never returns, so callers go on to use the pointer they have just tested.
[[noreturn]] void refuse(std::string_view message) {
  throw ValidationError(std::string(message));
}

// Holds copies of both ids rather than a pointer to the record, because storing or removing
// entries can move the records inside the transactions array.
struct Pool {
  std::string id;
  std::string accountId;
};

// The pool's id, checked to be an untracked entry on an account that exists.
Pool checkedPool(const json::Value& document, std::string_view untrackedId) {
  const json::Value* pool = findById(listOf(document, "transactions"), untrackedId);
  if (!pool) refuse("That reconciliation entry no longer exists.");
  if (!isUntrackedCategory(json::stringMember(*pool, "category")))
    refuse("Only an untracked reconciliation entry can be itemized.");
  const std::string_view accountId = json::stringMember(*pool, "accountId");
  if (!findById(listOf(document, "accounts"), accountId))
    refuse("The reconciliation account is missing.");
  return {std::string(untrackedId), std::string(accountId)};
}

// The pool can only balance an entry on its own account: with the entry on another account,
// shifting the pool would change both balances.
void checkOnPoolAccount(const json::Value& clean, const Pool& pool) {
  if (json::stringMember(clean, "accountId") != pool.accountId)
    refuse("An itemized entry must stay on the reconciliation account.");
}

// The entry's signed effect on the pool's account. The account is used without a null test, so
// call this only after checkedPool has found it in the same document.
double effectOn(const json::Value& document, const json::Value& entry, const Pool& pool) {
  const json::Value* account = findById(listOf(document, "accounts"), pool.accountId);
  return signedEffect(entry, *account, settingsOf(document));
}

// Moves the pool's signed effect by `change`: income when the effect is 0 or more, else payment,
// with the effect's size as its amount.
json::Value& shiftPool(OperationContext& context, const Pool& pool, double change) {
  // Looked up again by id because the caller may have added or removed transactions since
  // checkedPool ran. The pool entry itself must still be in the list.
  json::Value& stored = *findById(writableList(context, "transactions"), pool.id);
  const double effect = effectOn(context.document, stored, pool) + change;
  markRecord(context, "transactions", stored);
  // Type and amount are both rewritten because the sign can flip: an effect of -20 changed by 50
  // gives 30, stored as income of 30. An effect of exactly 0 stays in the list as income of 0.
  json::setMember(stored, "type", effect >= 0 ? "income" : "payment", context.allocator());
  json::setMember(stored, "amount", std::fabs(effect), context.allocator());
  return stored;
}

std::string untrackedIdOf(const json::Value& payload) {
  return requireIdMember(payload, "untrackedId", "untracked entry");
}

} // namespace

void itemize(OperationContext& context) {
  const std::string untrackedId = untrackedIdOf(context.payload);
  const json::Value* drafts = payloadList(context.payload, "drafts");
  json::Value stored(rapidjson::kArrayType);
  // With no drafts the answer is an empty list and a null pool. This comes before checkedPool, so
  // the pool entry is not looked up and nothing is stored.
  if (sizeOf(drafts) == 0) {
    json::setMember(context.result, "transactions", std::move(stored), context.resultAllocator());
    json::setMember(context.result, "pool", json::Value(), context.resultAllocator());
    return;
  }
  checkBatchSize(drafts->Size(), context.document);
  // Every draft is validated and checked against the pool's account before the first one is
  // stored, so a refused draft leaves no part of the batch behind.
  std::vector<json::Value> clean;
  for (const json::Value& draft : drafts->GetArray())
    clean.push_back(validateTransaction(draft, settingsOf(context.document),
                                        listOf(context.document, "accounts"),
                                        categoryRulesOf(context.document), context.allocator()));
  const Pool pool = checkedPool(context.document, untrackedId);
  for (const json::Value& record : clean)
    checkOnPoolAccount(record, pool);

  // One timestamp for the whole batch, so its entries share the same creation time.
  const std::string createdAt = nowTimestamp();
  double itemized = 0;
  for (json::Value& record : clean) {
    const json::Value& entry = storeNewEntry(context, "transactions", record, createdAt);
    // Measured on the entry as stored, so the pool is offset by what the document really holds.
    itemized += effectOn(context.document, entry, pool);
    stored.PushBack(json::deepCopy(entry, context.resultAllocator()), context.resultAllocator());
  }
  // The pool moves by the opposite of the sum: drafts with effects -30 and 10 add up to -20, so
  // the pool gains 20 and the account's total stays the same.
  const json::Value& resigned = shiftPool(context, pool, -itemized);
  json::setMember(context.result, "transactions", std::move(stored), context.resultAllocator());
  setResult(context, "pool", resigned);
}

void reitemize(OperationContext& context) {
  const std::string untrackedId = untrackedIdOf(context.payload);
  const std::string id = requireRecordId(context.payload, "transaction");
  json::Value clean =
      validateTransaction(context.payload, settingsOf(context.document),
                          listOf(context.document, "accounts"), noRules(), context.allocator());
  const Pool pool = checkedPool(context.document, untrackedId);
  json::Value* entry = findById(writableList(context, "transactions"), id);
  if (!entry) refuse("That itemized entry no longer exists.");
  checkOnPoolAccount(clean, pool);
  // Must be read before the update, which changes this same record in place; afterwards the old
  // effect is gone.
  const double before = effectOn(context.document, *entry, pool);
  updateStoredTransaction(context, *entry, clean, context.payload);
  const double after = effectOn(context.document, *entry, pool);
  setResult(context, "transaction", *entry);
  // Only the difference goes to the pool: an effect going from -30 to -45 changes by -15, so the
  // pool gains 15.
  setResult(context, "pool", shiftPool(context, pool, -(after - before)));
}

void unitemize(OperationContext& context) {
  const std::string untrackedId = untrackedIdOf(context.payload);
  const std::string id = requireRecordId(context.payload, "transaction");
  const Pool pool = checkedPool(context.document, untrackedId);
  const std::optional<json::SizeType> index = transactionIndex(context.document, id);
  if (!index) refuse("That itemized entry no longer exists.");
  // Taken while the entry is still in the list, since the removal below would leave nothing to
  // measure.
  const double effect =
      effectOn(context.document, listOf(context.document, "transactions")[*index], pool);
  removeTransactionAt(context, *index);
  // The effect goes back with its own sign: removing an entry of -30 takes a pool of 130 back to
  // 100, the total the two had together.
  setResult(context, "pool", shiftPool(context, pool, effect));
}

} // namespace quorrel::operations
