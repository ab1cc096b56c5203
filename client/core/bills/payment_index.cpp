// Payment records keyed by bill id and occurrence date.
#include "client/core/bills/payment_index.h"

#include "client/core/json_access.h"

namespace quorrel::bills {
namespace {

// A line break cannot occur in a date, so the key cannot be mistaken for another pair.
std::string occurrenceKey(std::string_view billId, std::string_view date) {
  return std::string(billId).append(1, '\n').append(date);
}

} // namespace

PaymentIndex::PaymentIndex(const json::Value& payments, std::string_view month) {
  if (!payments.IsArray()) return;
  byOccurrence_.reserve(payments.Size());
  for (const json::Value& payment : payments.GetArray()) {
    const std::string_view date = json::stringMember(payment, "occurrenceDate");
    if (!month.empty() && date.substr(0, 7) != month) continue;
    byOccurrence_.emplace(occurrenceKey(json::stringMember(payment, "billId"), date), &payment);
  }
}

const json::Value* PaymentIndex::find(std::string_view billId, std::string_view date) const {
  if (byOccurrence_.empty()) return nullptr;
  const auto found = byOccurrence_.find(occurrenceKey(billId, date));
  return found == byOccurrence_.end() ? nullptr : found->second;
}

} // namespace quorrel::bills
