// Filling the calendar's templates: weeks, chips, totals, filters and the day sheet.
#include "client/money/calendar/calendar_view.h"

#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/routes/uri_component.h"
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quorrel::calendar {
namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

struct Context {
  const CalendarInputs& inputs;
  display::MoneyFormat format;
  std::string home;
  std::string locale;
};

std::string capitalized(std::string_view text) {
  std::string label(text);
  if (!label.empty() && label[0] >= 'a' && label[0] <= 'z') label[0] = label[0] - 'a' + 'A';
  return label;
}

std::string signedAmount(const Context& context, double amount) {
  return context.format.format(amount, context.home, display::MoneyStyle::Full);
}

std::string entryQuery(const CalendarEvent& event) {
  if (event.kind == EventKind::Bill)
    return "sheet=1&panel=occurrence&billId=" +
           routes::encodeUriComponent(json::stringMember(*event.record, "id")) +
           "&date=" + event.date;
  return "sheet=1&mode=details&id=" + routes::encodeUriComponent(event.id);
}

web::ViewData chipView(const Context& context, const CalendarEvent& event) {
  std::string primary = context.format.format(event.amount, event.currency);
  if (event.kind == EventKind::Bill && event.estimate) primary = "~" + primary;
  std::string secondary = event.label;
  if (event.kind == EventKind::Transaction) {
    const std::string category = capitalized(event.category);
    secondary = secondary.empty() ? category : secondary + " \u00b7 " + category;
  }
  web::ViewData chip;
  chip.set("id", event.id)
      .set("kind", kindName(event.kind))
      .set("typeId", event.typeId)
      .set("direction", directionName(event.direction))
      .set("primary", primary)
      .set("secondary", secondary)
      .set("draggable", event.kind == EventKind::Transaction)
      .set("sheet", event.kind == EventKind::Bill          ? "bill"
                    : event.kind == EventKind::Transaction ? "transaction"
                                                           : "transaction")
      .set("query", entryQuery(event));
  if (event.kind == EventKind::Bill) {
    chip.set("status", bills::statusName(event.status))
        .set("paid", event.status == bills::DisplayStatus::Paid);
  }
  if (event.kind == EventKind::Transfer && event.feeHome > 0)
    chip.set("feeLabel", context.format.format(event.feeHome, context.home) + " fee");
  return chip;
}

web::ViewData dayView(const Context& context, const CalendarDay& day) {
  web::ViewData chips = web::ViewData::list();
  for (const CalendarEvent& event : day.events)
    chips.push(chipView(context, event));
  const int weekday = dayOfWeek(day.date);
  web::ViewData view;
  view.set("date", day.date)
      .set("number", std::to_string(std::stoi(day.date.substr(8, 2))))
      .set("label", dashboard::longDayText(day.date, context.locale))
      .set("outside", !day.inMonth)
      .set("weekend", weekday == 0 || weekday == 6)
      .set("today", day.date == context.inputs.today)
      .set("chips", std::move(chips))
      .set("count", std::to_string(day.events.size()));
  if (std::fabs(day.net) >= 0.005)
    view.set("dayNet", signedAmount(context, day.net)).set("dayNetIn", day.net > 0);
  return view;
}

web::ViewData optionList(const std::set<std::string>& values, const std::vector<std::string>& on,
                         bool capitalize) {
  web::ViewData list = web::ViewData::list();
  for (const std::string& value : values)
    list.push(web::ViewData()
                  .set("value", value)
                  .set("label", capitalize ? capitalized(value) : value)
                  .set("on", std::find(on.begin(), on.end(), value) != on.end()));
  return list;
}

web::ViewData filtersView(const CalendarInputs& inputs) {
  const std::set<std::string>& categories = inputs.choices.categories;
  const std::set<std::string>& tags = inputs.choices.tags;
  web::ViewData directions = web::ViewData::list();
  for (const auto& [value, label] :
       {std::pair{"all", "All"}, std::pair{"in", "Money in"}, std::pair{"out", "Money out"}})
    directions.push(
        web::ViewData()
            .set("value", value)
            .set("label", label)
            .set("on",
                 (inputs.filters.direction.empty() ? "all" : inputs.filters.direction) == value));
  web::ViewData types = web::ViewData::list();
  for (const auto& [value, label] :
       {std::pair{"card", "Card payment"}, std::pair{"cash", "Cash payment"},
        std::pair{"withdraw", "Withdrawal"}, std::pair{"bill", "Bill due"},
        std::pair{"income", "Income"}, std::pair{"untracked", "Reconciliation"}})
    types.push(web::ViewData()
                   .set("value", value)
                   .set("label", label)
                   .set("on", std::find(inputs.filters.types.begin(), inputs.filters.types.end(),
                                        value) != inputs.filters.types.end()));
  const int active = inputs.filters.activeCount();
  return web::ViewData()
      .set("directions", std::move(directions))
      .set("types", std::move(types))
      .set("categories", optionList(categories, inputs.filters.categories, true))
      .set("tags", optionList(tags, inputs.filters.tags, false))
      .set("hasTags", !tags.empty())
      .set("search", inputs.filters.search)
      .set("active", active > 0)
      .set("activeCount", std::to_string(active));
}

} // namespace

FilterChoices filterChoices(const operations::FinanceData& data) {
  FilterChoices choices;
  std::set<std::string>& categories = choices.categories;
  std::set<std::string>& tags = choices.tags;
  for (const json::Value& entry : data.transactions().GetArray()) {
    const std::string_view category = json::stringMember(entry, "category");
    if (!category.empty()) categories.emplace(std::string(baseCategory(category)));
    if (const json::Value* list = json::arrayMember(entry, "tags"))
      for (const json::Value& tag : list->GetArray())
        if (tag.IsString()) tags.emplace(json::asStringView(tag));
  }
  for (const json::Value& bill : data.bills().GetArray())
    if (!json::stringMember(bill, "category").empty() &&
        !(bill.HasMember("active") && bill["active"].IsFalse()))
      categories.emplace(std::string(baseCategory(json::stringMember(bill, "category"))));
  return choices;
}

std::string filterQuery(std::string_view month, const CalendarFilters& filters) {
  std::string query = "month=" + std::string(month);
  const auto add = [&](std::string_view name, std::string_view value) {
    if (!value.empty()) query += "&" + std::string(name) + "=" + routes::encodeUriComponent(value);
  };
  if (filters.direction != "all") add("direction", filters.direction);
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
  return query;
}

web::ViewData calendarView(const CalendarInputs& inputs) {
  const Context context{
      inputs,
      display::MoneyFormat(inputs.converter.currencies().locale,
                           inputs.masked ? display::Masking::On : display::Masking::Off),
      inputs.converter.currencies().home, inputs.converter.currencies().locale};
  const std::string& month = inputs.grid.month;
  web::ViewData weekdays = web::ViewData::list();
  for (int day = 0; day < 7; ++day)
    weekdays.push(web::ViewData().set("name", kWeekdays[day]).set("weekend", day == 0 || day == 6));
  web::ViewData weeks = web::ViewData::list();
  for (int row = 0; row < 6; ++row) {
    web::ViewData days = web::ViewData::list();
    for (int column = 0; column < 7; ++column)
      days.push(dayView(context, inputs.grid.days[row * 7 + column]));
    const WeekTotal& total = inputs.grid.weeks[row];
    weeks.push(web::ViewData()
                   .set("days", std::move(days))
                   .set("weekIn", context.format.format(total.in, context.home))
                   .set("weekOut", context.format.format(-total.out, context.home))
                   .set("weekNet", signedAmount(context, total.net))
                   .set("weekNetIn", total.net >= 0));
  }
  CalendarFilters cleared;
  return web::ViewData()
      .set("month", month)
      .set("monthLabel",
           dashboard::shortMonthName(month, context.locale) + " " + month.substr(0, 4))
      .set("previousQuery", filterQuery(addMonthsToMonth(month, -1), inputs.filters))
      .set("nextQuery", filterQuery(addMonthsToMonth(month, 1), inputs.filters))
      .set("todayQuery", filterQuery(monthOf(inputs.today), inputs.filters))
      .set("clearQuery", filterQuery(month, cleared))
      .set("filters", filtersView(inputs))
      .set("weekdays", std::move(weekdays))
      .set("weeks", std::move(weeks));
}

web::ViewData daySheetView(const CalendarInputs& inputs, const CalendarDay& day) {
  const Context context{
      inputs,
      display::MoneyFormat(inputs.converter.currencies().locale,
                           inputs.masked ? display::Masking::On : display::Masking::Off),
      inputs.converter.currencies().home, inputs.converter.currencies().locale};
  web::ViewData in = web::ViewData::list();
  web::ViewData out = web::ViewData::list();
  for (const CalendarEvent& event : day.events)
    (event.direction == Direction::In ? in : out).push(chipView(context, event));
  return web::ViewData()
      .set("date", day.date)
      .set("label", dashboard::longDayText(day.date, context.locale))
      .set("empty", day.events.empty())
      .set("hasIn",
           std::any_of(day.events.begin(), day.events.end(),
                       [](const CalendarEvent& e) { return e.direction == Direction::In; }))
      .set("hasOut",
           std::any_of(day.events.begin(), day.events.end(),
                       [](const CalendarEvent& e) { return e.direction != Direction::In; }))
      .set("in", std::move(in))
      .set("out", std::move(out))
      .set("net", signedAmount(context, day.net));
}

} // namespace quorrel::calendar
