// Updating and removing stored transactions.
#include "client/core/operations/transaction_edits.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"

#include <optional>
#include <string>

namespace quorrel::operations {

namespace {

// The draft names the field, as text that is blank once trimmed.
bool clearedInDraft(const json::Value& draft, std::string_view key) {
  // Only text can clear a field: a draft that omits the key, or holds null there, returns false,
  // while "  " returns true.
  const json::Value* value = json::member(draft, key);
  return value && value->IsString() && jsTrim(json::asStringView(*value)).empty();
}

} // namespace

void updateStoredTransaction(OperationContext& context, json::Value& stored, json::Value& clean,
                             const json::Value& draft) {
  // This must run before the members are replaced, while `stored` still has its old attachments
  // and `clean` still has the new ones to compare.
  collectDroppedAttachments(context, stored, clean);
  markRecord(context, "transactions", stored);
  if (!json::member(clean, "foreignAmount")) {
    json::removeMember(stored, "foreignAmount");
    json::removeMember(stored, "rate");
  }
  for (std::string_view key : {"accountId", "tags", "splits", "group", "attachments"})
    if (!json::member(clean, key)) json::removeMember(stored, key);
  for (std::string_view key : {"payee", "note"})
    if (clearedInDraft(draft, key)) json::removeMember(stored, key);
  // The values are moved, so `clean` is used up afterwards. Its memory must live as long as the
  // document's, which holds when it was built with the context's allocator.
  for (auto& member : clean.GetObject())
    json::setMember(stored, json::asStringView(member.name), std::move(member.value),
                    context.allocator());
}

std::optional<json::SizeType> transactionIndex(const json::Value& document, std::string_view id) {
  const json::Value& transactions = listOf(document, "transactions");
  for (json::SizeType index = 0; index < transactions.Size(); ++index)
    if (json::stringMember(transactions[index], "id") == id) return index;
  return std::nullopt;
}

// The index must be in range. Erasing shifts the later entries down by one, so positions found
// earlier for them no longer fit.
void removeTransactionAt(OperationContext& context, json::SizeType index) {
  json::Value& transactions = writableList(context, "transactions");
  const json::Value& entry = transactions[index];
  // The id is copied because the entry's own text is gone after the erase, and the payments are
  // searched after that.
  const std::string id(json::stringMember(entry, "id"));
  dropAttachments(context, entry);
  markRecord(context, "transactions", entry);
  transactions.Erase(transactions.Begin() + index);
  // An entry without an id has to stop here, as an empty id would equal the empty text read from
  // each payment that has no `transactionId`.
  if (id.empty()) return;
  json::Value* payments = json::arrayMember(context.document, "billPayments");
  if (!payments) return;
  for (json::Value& payment : payments->GetArray()) {
    if (json::stringMember(payment, "transactionId") != id) continue;
    json::removeMember(payment, "transactionId");
    markRecord(context, "billPayments", payment);
  }
}

} // namespace quorrel::operations
