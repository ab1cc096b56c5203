// Filling the calendar's templates from a month's grid.
#pragma once

#include "client/money/bills/figures/occurrence_list.h"
#include "client/money/calendar/calendar_address.h"
#include "client/money/calendar/figures/filter_choices.h"
#include "client/money/calendar/figures/month_grid.h"
#include "client/web/view_data.h"

#include <string>
#include <vector>

namespace quorrel::calendar {

struct CalendarInputs {
  const operations::FinanceData& data;
  const display::CurrencyConverter& converter;
  const MonthGrid& grid;
  const CalendarAddress& address; // its month is the grid's
  const FilterChoices& choices;
  std::string today;
  bool masked = false;
  bool railOpen = false;
  const std::vector<bills::Occurrence>* scheduled = nullptr; // the panel's items when it is open
};

// The whole month: navigation, view switch, filters, and the grid (chips or heat map) or the
// agenda, with the scheduled panel beside it when open.
web::ViewData calendarView(const CalendarInputs& inputs);

// The sheet of one day of the grid: its entries split into in and out with their actions
// (delete, skip, mark paid), and the ways to add one.
web::ViewData daySheetView(const CalendarInputs& inputs, const CalendarDay& day);

// The sheet a click on a day opens: "Add for {date}" with a bill or a transaction.
web::ViewData addSheetView(const CalendarInputs& inputs, std::string_view date);

} // namespace quorrel::calendar
