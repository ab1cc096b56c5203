// The `bills` resource: bills made, replaced and archived, and the state of one occurrence.
#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/resources.h"
#include "client/core/validators/validators.h"

#include <string>

namespace quorrel::operations {
namespace {

// The holding a dividend bill expects must be there, active or not. The one the stored bill
// already names passes: it goes when its account is deleted, and the bill form does not show it,
// so refusing it would leave the bill impossible to save.
json::Value validate(OperationContext& context, std::string_view storedHoldingId = {}) {
  json::Value clean = validateBill(context.payload, settingsOf(context.document),
                                   listOf(context.document, "accounts"), context.allocator());
  const std::string_view holdingId = json::stringMember(clean, "holdingId");
  if (!holdingId.empty() && holdingId != storedHoldingId &&
      !findById(listOf(context.document, "holdings"), holdingId))
    throw ValidationError("That holding does not exist.", "holdingId");
  return clean;
}

json::Value& storedBill(OperationContext& context, std::string_view id) {
  json::Value* bill = findById(writableList(context, "bills"), id);
  if (!bill) failMissingRecord("Bill not found.");
  return *bill;
}

void create(OperationContext& context) {
  json::Value clean = validate(context);
  const json::Value& bill =
      appendRecord(context, "bills", recordWithId(newId(), clean, context.allocator()));
  setResult(context, "bill", bill);
}

// The clean record takes the bill's place: fields the draft leaves out disappear. The stored
// `updatedAt` is carried over, so a save that changes nothing keeps its stamp.
void update(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "bill");
  const json::Value* before = findById(listOf(context.document, "bills"), id);
  json::Value clean =
      validate(context, before ? json::stringMember(*before, "holdingId") : std::string_view());
  json::Value& stored = storedBill(context, id);
  json::Value replacement = recordWithId(id, clean, context.allocator());
  if (const json::Value* updatedAt = json::member(stored, "updatedAt"))
    json::setMember(replacement, "updatedAt", json::deepCopy(*updatedAt, context.allocator()),
                    context.allocator());
  markRecord(context, "bills", stored);
  stored = std::move(replacement);
  setResult(context, "bill", stored);
}

void archive(OperationContext& context) {
  const std::string id = requireRecordId(context.payload, "bill");
  json::Value& stored = storedBill(context, id);
  markRecord(context, "bills", stored);
  json::setMemberBool(stored, "active", false, context.allocator());
}

void setOccurrence(OperationContext& context) {
  const json::Value& payload = context.payload;
  const json::Value* billId = json::member(payload, "billId");
  const json::Value* date = json::member(payload, "occurrenceDate");
  if (!billId || !billId->IsString() || !date || !date->IsString())
    failMissingRecord("Missing entry id or occurrence date.");
  const json::Value* paid = json::member(payload, "paid");
  const json::Value* skipped = json::member(payload, "skipped");
  const json::Value* amount = json::member(payload, "amount");
  const json::Value* paidDate = json::member(payload, "paidDate");
  const json::Value* transactionId = json::member(payload, "transactionId");
  const bool isPaid = paid && paid->IsTrue();
  const bool isSkipped = skipped && skipped->IsTrue();
  const bool hasAmount = amount && amount->IsNumber();

  json::Value& payments = writableList(context, "billPayments");
  json::Value* found = nullptr;
  json::SizeType index = 0;
  for (; index < payments.Size(); ++index) {
    const json::Value& payment = payments[index];
    if (json::stringMember(payment, "billId") == json::asStringView(*billId) &&
        json::stringMember(payment, "occurrenceDate") == json::asStringView(*date)) {
      found = &payments[index];
      break;
    }
  }
  // An occurrence without any state is not stored, so clearing one needs no bill; storing one does.
  if ((isPaid || isSkipped || hasAmount) &&
      !findById(listOf(context.document, "bills"), json::asStringView(*billId)))
    throw ValidationError("That bill does not exist.", "billId");
  if (!isPaid && !isSkipped && !hasAmount) {
    if (found) {
      markRecord(context, "billPayments", *found);
      payments.Erase(payments.Begin() + index);
    }
    json::setMember(context.result, "billPayment", json::Value(), context.resultAllocator());
    return;
  }
  auto& allocator = context.allocator();
  if (!found) {
    json::Value payment(rapidjson::kObjectType);
    json::setMember(payment, "id", newId(), allocator);
    json::setMember(payment, "billId", json::asStringView(*billId), allocator);
    json::setMember(payment, "occurrenceDate", json::asStringView(*date), allocator);
    json::setMemberBool(payment, "paid", false, allocator);
    found = &appendRecord(context, "billPayments", std::move(payment));
  }
  json::Value& payment = *found;
  markRecord(context, "billPayments", payment);
  json::setMemberBool(payment, "paid", isPaid, allocator);
  if (isSkipped)
    json::setMemberBool(payment, "skipped", true, allocator);
  else
    json::removeMember(payment, "skipped");
  if (hasAmount)
    json::setMember(payment, "amount", amount->GetDouble(), allocator);
  else
    json::removeMember(payment, "amount");
  if (paidDate && paidDate->IsString())
    json::setMember(payment, "paidDate", json::asStringView(*paidDate), allocator);
  else
    json::removeMember(payment, "paidDate");
  json::removeMember(payment, "currency");
  // Linking the entry that paid the occurrence: an empty id unlinks, an unknown one is refused.
  if (transactionId && transactionId->IsString()) {
    const std::string_view linked = json::asStringView(*transactionId);
    if (linked.empty())
      json::removeMember(payment, "transactionId");
    else if (!findById(listOf(context.document, "transactions"), linked))
      throw ValidationError("That entry does not exist.", "transactionId");
    else
      json::setMember(payment, "transactionId", linked, allocator);
  }
  setResult(context, "billPayment", payment);
}

} // namespace

void runBillOperation(std::string_view op, OperationContext& context) {
  if (op == "create") return create(context);
  if (op == "update") return update(context);
  if (op == "delete") return archive(context);
  if (op == "setOccurrence") return setOccurrence(context);
  failUnknownOperation();
}

} // namespace quorrel::operations
