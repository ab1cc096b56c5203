// Filling the calendar's templates from a month's grid.
#pragma once

#include "client/money/calendar/figures/month_grid.h"
#include "client/web/view_data.h"

#include <string>

namespace quorrel::calendar {

struct CalendarInputs {
  const operations::FinanceData& data;
  const display::CurrencyConverter& converter;
  const MonthGrid& grid;
  const CalendarFilters& filters;
  std::string today;
  bool masked = false;
};

// The whole month: navigation, filters, weekday headers, six weeks with their totals.
web::ViewData calendarView(const CalendarInputs& inputs);

// The sheet of one day of the grid: its entries split into in and out, and the ways to add one.
web::ViewData daySheetView(const CalendarInputs& inputs, const CalendarDay& day);

// The query string that keeps the month and the filters, for links and forms.
std::string filterQuery(std::string_view month, const CalendarFilters& filters);

} // namespace quorrel::calendar
