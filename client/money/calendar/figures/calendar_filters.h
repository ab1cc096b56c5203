// The calendar's filters: which entries a month shows.
#pragma once

#include "client/money/calendar/figures/calendar_event.h"

#include <string>
#include <vector>

namespace quorrel::calendar {

// Each empty list lets everything through; `direction` empty or "all" does too.
struct CalendarFilters {
  std::string direction; // all, in, out
  std::vector<std::string> types;
  std::vector<std::string> groups;
  std::vector<std::string> categories;
  std::vector<std::string> tags;
  std::vector<std::string> accounts;
  std::string search;

  // How many choices are active, as the filter button counts them.
  int activeCount() const;
};

// Whether the event passes every filter; a split payment passes a category or group filter on
// any of its parts.
bool passes(const CalendarEvent& event, const CalendarFilters& filters);

} // namespace quorrel::calendar
