// What the calendar's address keeps: the month, the filters, the view, and the scheduled panel,
// so Back, a reload and a restart show the same page.
#pragma once

#include "client/money/calendar/figures/calendar_filters.h"
#include "client/money/calendar/figures/scheduled_panel.h"
#include "client/web/http_message.h"

#include <optional>
#include <string>

namespace quorrel::calendar {

enum class CalendarView { Chips, HeatMap, Agenda };

struct CalendarAddress {
  std::string month; // YYYY-MM; empty when the address names none (or an invalid one)
  CalendarFilters filters;
  CalendarView view = CalendarView::Chips;
  std::optional<bool> railOpen; // unset when the address does not say
  ScheduledKind scheduled = ScheduledKind::All;
  bool weekTotals = true;
};

// Unknown values fall back to the defaults: chips, all scheduled items, week totals shown.
CalendarAddress addressOf(const web::Parameters& parameters);

// The query string for `address` (without "?"): the month first, then only what differs from
// the defaults; the panel is written as `rail=1` or `rail=0` once known.
std::string queryOf(const CalendarAddress& address);

} // namespace quorrel::calendar
