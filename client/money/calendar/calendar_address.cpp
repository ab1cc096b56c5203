// Reading the calendar's state from its address and writing it back.
#include "client/money/calendar/calendar_address.h"

#include "client/core/dates.h"
#include "client/core/routes/uri_component.h"

namespace quorrel::calendar {
namespace {

// Translates between the parsed parameters of a request and a CalendarAddress, in both directions.
// addressOf reads each parameter on its own and replaces an absent or unknown value with a
// default, so it has no failure to report. queryOf goes the other way and mostly writes what
// differs from those defaults, which keeps links short. The two must change together: a parameter
// name or value written by one has to be read by the other, or a link made by the page loses part
// of its state.
std::string_view parameterOf(const web::Parameters& parameters, std::string_view name) {
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return {};
}

// Collects a repeated parameter in its order of arrival: "tag=a&tag=&tag=b" gives a and b. Empty
// values are dropped, and duplicates stay.
std::vector<std::string> valuesOf(const web::Parameters& parameters, std::string_view name) {
  std::vector<std::string> values;
  for (const auto& [key, value] : parameters)
    if (key == name && !value.empty()) values.push_back(value);
  return values;
}

} // namespace

CalendarAddress addressOf(const web::Parameters& parameters) {
  CalendarAddress address;
  const std::string_view month = parameterOf(parameters, "month");
  // An invalid month leaves the field empty, which lets the caller tell that it has to choose one.
  if (isValidMonth(month)) address.month = std::string(month);
  CalendarFilters& filters = address.filters;
  const std::string_view direction = parameterOf(parameters, "direction");
  filters.direction = direction == "in" || direction == "out" ? std::string(direction) : "all";
  filters.types = valuesOf(parameters, "type");
  filters.groups = valuesOf(parameters, "group");
  filters.categories = valuesOf(parameters, "category");
  filters.tags = valuesOf(parameters, "tag");
  filters.accounts = valuesOf(parameters, "account");
  filters.search = std::string(parameterOf(parameters, "search"));
  const std::string_view view = parameterOf(parameters, "view");
  address.view = view == "heatmap"  ? CalendarView::HeatMap
                 : view == "agenda" ? CalendarView::Agenda
                                    : CalendarView::Chips;
  const std::string_view rail = parameterOf(parameters, "rail");
  // Any value other than 1 or 0 leaves the optional unset, so a malformed address does not count
  // as a request to close the panel.
  if (rail == "1" || rail == "0") address.railOpen = rail == "1";
  const std::string_view scheduled = parameterOf(parameters, "due");
  address.scheduled = scheduled == "bills"    ? ScheduledKind::Bills
                      : scheduled == "income" ? ScheduledKind::Income
                                              : ScheduledKind::All;
  // Only an explicit 0 hides the totals; queryOf therefore writes this parameter just for the
  // hidden case.
  address.weekTotals = parameterOf(parameters, "weeks") != "0";
  return address;
}

std::string queryOf(const CalendarAddress& address) {
  // The month goes in unencoded, which relies on it being YYYY-MM or empty.
  std::string query = "month=" + address.month;
  const auto add = [&](std::string_view name, std::string_view value) {
    if (!value.empty()) query += "&" + std::string(name) + "=" + routes::encodeUriComponent(value);
  };
  const CalendarFilters& filters = address.filters;
  // The direction "all" is the default and is left out, like an empty one.
  if (filters.direction == "in" || filters.direction == "out") add("direction", filters.direction);
  for (const std::string& type : filters.types)
    add("type", type);
  for (const std::string& group : filters.groups)
    add("group", group);
  for (const std::string& category : filters.categories)
    add("category", category);
  for (const std::string& tag : filters.tags)
    add("tag", tag);
  for (const std::string& account : filters.accounts)
    add("account", account);
  add("search", filters.search);
  if (address.view == CalendarView::HeatMap) add("view", "heatmap");
  if (address.view == CalendarView::Agenda) add("view", "agenda");
  if (address.railOpen) add("rail", *address.railOpen ? "1" : "0");
  if (address.scheduled == ScheduledKind::Bills) add("due", "bills");
  if (address.scheduled == ScheduledKind::Income) add("due", "income");
  if (!address.weekTotals) add("weeks", "0");
  return query;
}

} // namespace quorrel::calendar
