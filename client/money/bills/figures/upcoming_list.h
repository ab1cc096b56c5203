// The upcoming list the dashboard, the calendar's panel and reminders show: what is still to pay
// or receive in the next two months.
#pragma once

#include "client/money/bills/figures/occurrence_list.h"

namespace quorrel::bills {

inline constexpr int kUpcomingDays = 60;

// The occurrences of every active bill in the current month and the next two that are neither
// skipped nor shown as paid, dated from today to today + 60 days, in date order (bills in list
// order on the same date).
std::vector<Occurrence> upcomingList(const json::Value& bills, const json::Value& payments,
                                     std::string_view today);

} // namespace quorrel::bills
