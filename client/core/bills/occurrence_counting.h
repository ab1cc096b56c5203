// How an occurrence counts: paid, skipped, needing attention, overdue, and the status it shows.
#pragma once

#include "client/core/json.h"

#include <string_view>

namespace quorrel::bills {

// Whether a bill (or account) is active: anything but an explicit `active` false.
bool isActive(const json::Value& record);

bool isSkipped(const json::Value* payment);

// For lists and alerts: skipped no; an auto-counted bill once its date is on or before today,
// estimate or not; otherwise the payment's `paid` mark.
bool shownAsPaid(const json::Value& bill, const json::Value* payment, std::string_view date,
                 std::string_view today);

// For balances, statuses and received income: skipped no; a `paid` mark yes; an auto-counted bill
// that is not an estimate once its date is on or before today; otherwise no.
bool countsAsPaid(const json::Value& bill, const json::Value* payment, std::string_view date,
                  std::string_view today);

// The status an occurrence shows, decided in this order.
enum class DisplayStatus { Paid, NeedsAttention, Overdue, AutoPay, OneTime, Recurring };

// Paid when it counts as paid; needs attention for an estimate whose date has come; overdue
// before today; then auto-pay, one-time, recurring by the bill.
DisplayStatus displayStatus(const json::Value& bill, const json::Value* payment,
                            std::string_view date, std::string_view today);

// "paid", "needsAttention", "overdue", "autoPay", "oneTime", "recurring".
std::string_view statusName(DisplayStatus status);

// needsAttention 0, overdue 1, autoPay 2, recurring 3, oneTime 4, paid 5.
int statusOrder(DisplayStatus status);

} // namespace quorrel::bills
