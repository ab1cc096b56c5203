// Laying out a month and summing its days and weeks.
#include "client/money/calendar/figures/month_grid.h"

#include "client/core/bills/occurrences.h"
#include "client/core/dates.h"
#include "client/money/calendar/figures/month_events.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace quorrel::calendar {
namespace {

// Lays out a month as 42 cells and sums them. gridDates fixes the dates, monthGrid maps each date
// to its cell and drops every entry that passes the filters into its day, and once all entries are
// placed the days are sorted with comesBefore and added up per day and per week. The ranks here
// set the order of directions without leaning on the enum's own numbering.
int directionRank(Direction direction) {
  switch (direction) {
  case Direction::In:
    return 0;
  case Direction::Out:
    return 1;
  case Direction::Neutral:
    return 2;
  }
  return 2;
}

} // namespace

bool comesBefore(const CalendarEvent& a, const CalendarEvent& b) {
  if (a.direction != b.direction) return directionRank(a.direction) < directionRank(b.direction);
  if (a.kind == EventKind::Bill && b.kind == EventKind::Bill &&
      bills::statusOrder(a.status) != bills::statusOrder(b.status))
    return bills::statusOrder(a.status) < bills::statusOrder(b.status);
  if (a.kind != b.kind) return static_cast<int>(a.kind) < static_cast<int>(b.kind);
  // Outgoing values are negative, so sizes are compared without sign: -80 goes before -20.
  const double sizeA = std::fabs(a.amountHome);
  const double sizeB = std::fabs(b.amountHome);
  if (sizeA != sizeB) return sizeA > sizeB;
  return a.id < b.id;
}

std::array<std::string, 42> gridDates(std::string_view month) {
  std::array<std::string, 42> dates;
  if (!isValidMonth(month)) return dates;
  const std::string first = bills::firstDayOf(month);
  // Steps back to the week's Sunday: a month starting on a Wednesday gives -3, so three days of
  // the month before lead the grid.
  const std::string start = addDays(first, -dayOfWeek(first));
  for (int i = 0; i < 42; ++i)
    dates[i] = addDays(start, i);
  return dates;
}

MonthGrid monthGrid(const operations::FinanceData& data,
                    const display::CurrencyConverter& converter, std::string_view month,
                    std::string_view today, const CalendarFilters& filters) {
  return monthGrid(data, DateIndex(data), converter, month, today, filters);
}

MonthGrid monthGrid(const operations::FinanceData& data, const DateIndex& index,
                    const display::CurrencyConverter& converter, std::string_view month,
                    std::string_view today, const CalendarFilters& filters) {
  MonthGrid grid;
  // Returns before gridDates, whose dates would all be empty strings and no usable range for
  // eventsBetween.
  if (!isValidMonth(month)) return grid;
  grid.month = std::string(month);
  const std::array<std::string, 42> dates = gridDates(month);
  std::unordered_map<std::string, int> cellOf;
  for (int i = 0; i < 42; ++i) {
    grid.days[i].date = dates[i];
    grid.days[i].inMonth = monthOf(dates[i]) == month;
    cellOf[dates[i]] = i;
  }
  for (CalendarEvent& event :
       eventsBetween(data, index, converter, dates.front(), dates.back(), today)) {
    if (!passes(event, filters)) continue;
    const auto cell = cellOf.find(event.date);
    if (cell != cellOf.end()) grid.days[cell->second].events.push_back(std::move(event));
  }
  for (int i = 0; i < 42; ++i) {
    CalendarDay& day = grid.days[i];
    std::sort(day.events.begin(), day.events.end(), comesBefore);
    // Seven cells to a row: cells 0 to 6 go to week 0 and cell 41 to week 5. Days of neighbouring
    // months count towards their week too.
    WeekTotal& week = grid.weeks[i / 7];
    for (const CalendarEvent& event : day.events) {
      day.net += event.amountHome;
      (event.amountHome > 0 ? week.in : week.out) += event.amountHome;
    }
  }
  // Needs the finished sums: 100 in and -30 out give 70.
  for (WeekTotal& week : grid.weeks)
    week.net = week.in + week.out;
  return grid;
}

} // namespace quorrel::calendar
