// Counting occurrences as paid, and their display status.
#include "client/core/bills/occurrence_counting.h"

#include "client/core/bills/frequency.h"
#include "client/core/json_access.h"

namespace quorrel::bills {

// Decides from a bill, its payment record and two dates whether an occurrence is paid, and which
// status and sort position it gets. The payment may be null, which reads as neither skipped nor
// paid. Dates are compared as text, which matches calendar order for YYYY-MM-DD. displayStatus
// builds on countsAsPaid rather than shownAsPaid, so the two notions of paid can differ for one
// occurrence.
bool isActive(const json::Value& record) {
  const json::Value* active = json::member(record, "active");
  return !(active && active->IsFalse());
}

bool isSkipped(const json::Value* payment) {
  return payment && json::isTrue(*payment, "skipped");
}

bool shownAsPaid(const json::Value& bill, const json::Value* payment, std::string_view date,
                 std::string_view today) {
  if (isSkipped(payment)) return false;
  if (json::isTrue(bill, "autoPay") && date <= today) return true;
  return payment && json::isTrue(*payment, "paid");
}

bool countsAsPaid(const json::Value& bill, const json::Value* payment, std::string_view date,
                  std::string_view today) {
  // Skipped is tested first so that it overrides both a `paid` mark and auto-pay. An auto-pay
  // estimate due today without a record is not paid here, though shownAsPaid says it is, and
  // displayStatus reports NeedsAttention.
  if (isSkipped(payment)) return false;
  if (payment && json::isTrue(*payment, "paid")) return true;
  return json::isTrue(bill, "autoPay") && !json::isTrue(bill, "estimate") && date <= today;
}

DisplayStatus displayStatus(const json::Value& bill, const json::Value* payment,
                            std::string_view date, std::string_view today) {
  if (countsAsPaid(bill, payment, date, today)) return DisplayStatus::Paid;
  if (json::isTrue(bill, "estimate") && date <= today) return DisplayStatus::NeedsAttention;
  // The comparison is strict, so a manual bill due today is not yet overdue; it becomes so
  // tomorrow.
  if (date < today) return DisplayStatus::Overdue;
  if (json::isTrue(bill, "autoPay")) return DisplayStatus::AutoPay;
  if (frequencyOf(bill) == Frequency::OneTime) return DisplayStatus::OneTime;
  return DisplayStatus::Recurring;
}

std::string_view statusName(DisplayStatus status) {
  switch (status) {
  case DisplayStatus::Paid:
    return "paid";
  case DisplayStatus::NeedsAttention:
    return "needsAttention";
  case DisplayStatus::Overdue:
    return "overdue";
  case DisplayStatus::AutoPay:
    return "autoPay";
  case DisplayStatus::OneTime:
    return "oneTime";
  case DisplayStatus::Recurring:
    break;
  }
  return "recurring";
}

// The order is not that of the enum: recurring sorts before one-time here, and paid goes last.
int statusOrder(DisplayStatus status) {
  switch (status) {
  case DisplayStatus::NeedsAttention:
    return 0;
  case DisplayStatus::Overdue:
    return 1;
  case DisplayStatus::AutoPay:
    return 2;
  case DisplayStatus::Recurring:
    return 3;
  case DisplayStatus::OneTime:
    return 4;
  case DisplayStatus::Paid:
    break;
  }
  return 5;
}

} // namespace quorrel::bills
