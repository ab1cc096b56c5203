// Building the operations the day sheet sends.
#include "client/money/calendar/figures/day_actions.h"

#include "client/core/json_access.h"

#include <stdexcept>

namespace quorrel::calendar {

// Builds the request behind a day sheet button: a resource path and a JSON payload whose "op"
// names the change. Deleting chooses both from the kind of entry, while marking goes to the bills.
// Nothing is sent here; the caller receives the finished operation.
Operation deleteOperation(EventKind kind, std::string_view id) {
  if (kind == EventKind::Bill)
    throw std::invalid_argument("A bill occurrence is skipped, not deleted.");
  Operation operation;
  auto& allocator = operation.payload.GetAllocator();
  if (kind == EventKind::Transfer) {
    operation.path = "/api/accounts";
    json::setMember(operation.payload, "op", "deleteTransfer", allocator);
  } else {
    operation.path = "/api/transactions";
    json::setMember(operation.payload, "op", "delete", allocator);
  }
  json::setMember(operation.payload, "id", id, allocator);
  return operation;
}

Operation markOperation(std::string_view billId, std::string_view date, OccurrenceMark mark) {
  Operation operation;
  operation.path = "/api/bills";
  auto& allocator = operation.payload.GetAllocator();
  // An occurrence is addressed by its bill's id and its date together, so billId must be the
  // bill's own id, not a calendar event's "bill-..." id.
  json::setMember(operation.payload, "op", "setOccurrence", allocator);
  json::setMember(operation.payload, "billId", billId, allocator);
  json::setMember(operation.payload, "occurrenceDate", date, allocator);
  switch (mark) {
  case OccurrenceMark::Paid:
    json::setMemberBool(operation.payload, "paid", true, allocator);
    // The paid date is the occurrence's date, not the current day: marking the one of 2024-03-05 a
    // week later still sends 2024-03-05.
    json::setMember(operation.payload, "paidDate", date, allocator);
    break;
  case OccurrenceMark::Unpaid:
    json::setMemberBool(operation.payload, "paid", false, allocator);
    break;
  case OccurrenceMark::Skipped:
    // Skipping sends no "paid" member at all.
    json::setMemberBool(operation.payload, "skipped", true, allocator);
    break;
  }
  return operation;
}

} // namespace quorrel::calendar
