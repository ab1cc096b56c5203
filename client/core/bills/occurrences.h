// The dated occurrences of a bill: when a one-time or recurring bill falls due.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::bills {

// The bill's occurrence dates in the closed range [from, to], in order. None when the range is
// empty or either end is not a valid date. A one-time bill has its `dueDate`. A recurring bill
// runs from the later of its `startDate` and `from` to the earlier of its `endDate` and `to`:
// with a start, each step is added to the start (months clamped to the target month's last day,
// so 31 January gives 29 February, 31 March, 30 April), at most 100,000 steps; without one, it
// falls on `dueDay` (clamped) of every month. A bill tied to a holding moves each date to the
// next business day, keeping it only when the moved date is still inside the range.
std::vector<std::string> occurrences(const json::Value& bill, std::string_view from,
                                     std::string_view to);

// The occurrences from the first to the last day of a month (YYYY-MM); none for a bad month.
std::vector<std::string> occurrencesInMonth(const json::Value& bill, std::string_view month);

// Whether the bill has an occurrence on or after `date`: a one-time bill without a due date or
// due on or after it; a recurring bill with an end date while an occurrence lies between `date`
// and that end; any other recurring bill always.
bool stillLive(const json::Value& bill, std::string_view date);

// The first and last day of a month (YYYY-MM, assumed valid).
std::string firstDayOf(std::string_view month);
std::string lastDayOf(std::string_view month);

} // namespace quorrel::bills
