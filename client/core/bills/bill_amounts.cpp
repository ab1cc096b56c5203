// Scheduled and recorded amounts of occurrences.
#include "client/core/bills/bill_amounts.h"

#include "client/core/json_access.h"

namespace quorrel::bills {

// Settles the amount and currency of one bill occurrence. occurrenceAmount looks at the payment
// first and falls back to amountAt, which walks the bill's schedule; occurrenceCurrency prefers
// the payment in the same way.
double amountAt(const json::Value& bill, std::string_view date) {
  const json::Value* schedule = json::arrayMember(bill, "amountSchedule");
  if (!schedule || schedule->Empty()) return json::numberMember(bill, "amount").value_or(0);
  double amount = json::numberMember((*schedule)[0], "amount").value_or(0);
  for (json::SizeType index = 1; index < schedule->Size(); ++index) {
    const json::Value& change = (*schedule)[index];
    // Dates compare as text, and stopping at the first later one relies on the sorted schedule.
    // With 100 first and 120 from 2024-03-01, 2024-02-29 gives 100 and 2024-03-01 gives 120.
    if (json::stringMember(change, "effectiveDate") > date) break;
    amount = json::numberMember(change, "amount").value_or(0);
  }
  return amount;
}

double occurrenceAmount(const json::Value& bill, const json::Value* payment,
                        std::string_view date) {
  if (payment && json::isTrue(*payment, "skipped")) return 0;
  // A recorded amount of 0 is still a recorded amount and is returned.
  if (payment)
    if (const std::optional<double> recorded = json::numberMember(*payment, "amount"))
      return *recorded;
  return amountAt(bill, date);
}

std::string_view occurrenceCurrency(const json::Value& bill, const json::Value* payment) {
  const std::string_view recorded =
      payment ? json::stringMember(*payment, "currency") : std::string_view();
  return recorded.empty() ? json::stringMember(bill, "currency") : recorded;
}

} // namespace quorrel::bills
