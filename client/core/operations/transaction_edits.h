// Edits of stored transactions that several operations make: taking a clean record as an update,
// and removing an entry with everything that pointed at it.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/operation_context.h"

#include <optional>
#include <string_view>

namespace quorrel::operations {

// The stored entry takes every member of the clean record. Of the members the clean record lacks,
// only `foreignAmount` (with `rate`), `accountId`, `tags`, `splits`, `group` and `attachments`
// are removed: payee, note, hidden, pending, the import key, the trade fields and `createdAt`
// keep their stored values. A payee or note the draft holds as empty text is a field the person
// cleared, so it is removed; one the draft leaves out is kept. Attachments the entry no longer
// holds are recorded as dropped.
void updateStoredTransaction(OperationContext& context, json::Value& stored, json::Value& clean,
                             const json::Value& draft);

// Removes the transaction at `index`: its attachments are recorded as dropped and every
// BillPayment that pointed at it loses its `transactionId`.
void removeTransactionAt(OperationContext& context, json::SizeType index);

// The position of the transaction with that id; nothing when absent.
std::optional<json::SizeType> transactionIndex(const json::Value& document, std::string_view id);

} // namespace quorrel::operations
