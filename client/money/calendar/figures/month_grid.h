// A month as the calendar lays it out: six weeks of days, each with its entries and net.
#pragma once

#include "client/money/calendar/figures/calendar_event.h"
#include "client/money/calendar/figures/calendar_filters.h"
#include "client/money/calendar/figures/date_index.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::display {
class CurrencyConverter;
}
namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::calendar {

struct CalendarDay {
  std::string date;
  bool inMonth = false;
  std::vector<CalendarEvent> events; // filtered, in the day's order
  double net = 0;                    // sum of the events' home values
};

struct WeekTotal {
  double in = 0;  // sum of the positive home values
  double out = 0; // sum of the negative ones, itself negative
  double net = 0; // in + out: spending lowers it
};

struct MonthGrid {
  std::string month; // YYYY-MM
  std::array<CalendarDay, 42> days;
  std::array<WeekTotal, 6> weeks;
};

// The day's order: in, out, neutral; two bills by status (paid last); bills, transfers, then
// transactions; the larger home value first; then by id.
bool comesBefore(const CalendarEvent& a, const CalendarEvent& b);

// The 42 dates from the Sunday on or before the month's first day.
std::array<std::string, 42> gridDates(std::string_view month);

// The month's grid with the filtered entries of every shown day (days of the neighbouring months
// too). An invalid month gives an empty grid.
// `index` must have been built from `data`; without one, the month reads the whole household.
MonthGrid monthGrid(const operations::FinanceData& data, const DateIndex& index,
                    const display::CurrencyConverter& converter, std::string_view month,
                    std::string_view today, const CalendarFilters& filters);
MonthGrid monthGrid(const operations::FinanceData& data,
                    const display::CurrencyConverter& converter, std::string_view month,
                    std::string_view today, const CalendarFilters& filters);

} // namespace quorrel::calendar
