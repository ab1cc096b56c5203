// Filling the calendar's templates from a month's grid.
#pragma once

#include "client/money/calendar/figures/month_grid.h"
#include "client/web/view_data.h"

#include <set>
#include <string>

namespace quorrel::calendar {

// The categories and tags the filters offer: read from the whole history, so worked out once per
// household rather than per draw.
struct FilterChoices {
  std::set<std::string> categories; // of every transaction and active bill, canonical
  std::set<std::string> tags;       // of every transaction
};
FilterChoices filterChoices(const operations::FinanceData& data);

struct CalendarInputs {
  const operations::FinanceData& data;
  const display::CurrencyConverter& converter;
  const MonthGrid& grid;
  const CalendarFilters& filters;
  const FilterChoices& choices;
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
