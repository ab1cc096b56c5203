// What the day sheet sends: the operation and payload of each action.
#include "client/money/calendar/figures/day_actions.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace quorrel::calendar {
namespace {

// Builds the operation for each action and compares its path and its payload as text, so the order
// of the JSON members counts too. Deleting a transfer goes to the accounts path, with an op name
// of its own.
TEST(DayActions, DeletesAndMarks) {
  struct Case {
    Operation operation;
    const char* path;
    const char* payload;
  };
  const Case cases[] = {
      {deleteOperation(EventKind::Transaction, "t1"), "/api/transactions",
       R"({"op":"delete","id":"t1"})"},
      {deleteOperation(EventKind::Transfer, "x1"), "/api/accounts",
       R"({"op":"deleteTransfer","id":"x1"})"},
      {markOperation("rent", "2026-11-12", OccurrenceMark::Paid), "/api/bills",
       R"({"op":"setOccurrence","billId":"rent","occurrenceDate":"2026-11-12","paid":true,"paidDate":"2026-11-12"})"},
      {markOperation("rent", "2026-11-12", OccurrenceMark::Unpaid), "/api/bills",
       R"({"op":"setOccurrence","billId":"rent","occurrenceDate":"2026-11-12","paid":false})"},
      {markOperation("rent", "2026-11-12", OccurrenceMark::Skipped), "/api/bills",
       R"({"op":"setOccurrence","billId":"rent","occurrenceDate":"2026-11-12","skipped":true})"},
  };
  // Marking an occurrence paid also sends paidDate, equal to the occurrence's own date; the other
  // two marks send none.
  for (const Case& c : cases) {
    EXPECT_EQ(c.operation.path, c.path) << c.payload;
    EXPECT_EQ(json::stringify(c.operation.payload), c.payload);
  }
  // Bill entries have no delete operation, so asking for one throws.
  EXPECT_THROW(deleteOperation(EventKind::Bill, "bill-rent-2026-11-12"), std::invalid_argument);
}

} // namespace
} // namespace quorrel::calendar
