// The calendar entries of a month, read from the household.
#pragma once

#include "client/money/calendar/figures/calendar_event.h"
#include "client/money/calendar/figures/date_index.h"

#include <string_view>
#include <vector>

namespace quorrel::display {
class CurrencyConverter;
}
namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::calendar {

// Every entry dated within [from, to]: occurrences of active bills whose account (if any) is
// active, skipped ones left out; then transfers; then transactions. Amounts without a known rate
// count 0 in the home currency. `index` must have been built from `data`.
std::vector<CalendarEvent> eventsBetween(const operations::FinanceData& data,
                                         const DateIndex& index,
                                         const display::CurrencyConverter& converter,
                                         std::string_view from, std::string_view to,
                                         std::string_view today);

} // namespace quorrel::calendar
