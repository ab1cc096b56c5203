// What one occurrence of a bill amounts to, and in which currency.
#pragma once

#include "client/core/json.h"

#include <string_view>

namespace quorrel::bills {

// The amount in force on a date. Without an `amountSchedule`, the bill's `amount`. With one
// (sorted by date): the first entry's amount, then each later entry dated on or before the date;
// a date before the first change therefore gets the first scheduled amount.
double amountAt(const json::Value& bill, std::string_view date);

// 0 for a skipped occurrence; the payment's recorded amount when it has one; else the amount in
// force on the date. `payment` may be null.
double occurrenceAmount(const json::Value& bill, const json::Value* payment, std::string_view date);

// The payment's currency when it names one, else the bill's.
std::string_view occurrenceCurrency(const json::Value& bill, const json::Value* payment);

} // namespace quorrel::bills
