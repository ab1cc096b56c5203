// Filling the calendar's templates: weeks, chips, heat, totals, filters, the agenda, the
// scheduled panel and the day sheets.
#include "client/money/calendar/calendar_view.h"

#include "client/core/bills/occurrence_counting.h"
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/routes/uri_component.h"
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/calendar/figures/heat_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorrel::calendar {
namespace {

// Turns a computed month into the nested data that the calendar's templates are filled with.
// calendarView builds the whole page: it makes a Context once, then passes it down through weeks,
// days and chips, and adds the agenda or the scheduled panel when they are wanted. daySheetView
// and addSheetView fill the two sheets, and the day sheet reuses the chips of the grid. The links
// are made by copying the current address, changing one part and passing it to queryOf, so the
// rest of the state survives a click. Nothing here alters the inputs.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// The smallest net worth showing for a day: 0.004 is left out, while 0.005 in either direction is
// shown. It also hides the tiny remainders that sums of doubles leave behind.
constexpr double kCent = 0.005;
// A day cell has room for four chips; a busier day shows three and how many more its sheet holds.
constexpr std::size_t kChipsInACell = 4;

// What the helpers share during one drawing. It refers to the inputs rather than copying them, so
// it must not outlive them.
struct Context {
  const CalendarInputs& inputs;
  display::MoneyFormat format;
  std::string home;
  std::string locale;
};

// Locale and home currency both come from the converter. Masking is settled here once, so amounts
// formatted through this context follow it without a check of their own.
Context contextOf(const CalendarInputs& inputs) {
  return {inputs,
          display::MoneyFormat(inputs.converter.currencies().locale,
                               inputs.masked ? display::Masking::On : display::Masking::Off),
          inputs.converter.currencies().home, inputs.converter.currencies().locale};
}

// Raises a first letter from a to z and nothing else: "groceries" becomes "Groceries", while a
// label that starts with an accented letter, a digit or a capital stays as it is. Empty text stays
// empty.
std::string capitalized(std::string_view text) {
  std::string label(text);
  if (!label.empty() && label[0] >= 'a' && label[0] <= 'z') label[0] = label[0] - 'a' + 'A';
  return label;
}

// For nets, which are sums in the home currency; a single entry is formatted in its own currency
// instead.
std::string signedAmount(const Context& context, double amount) {
  return context.format.format(amount, context.home, display::MoneyStyle::Full);
}

// Works on a copy, so filters, view and panel carry over to the other month.
std::string addressWith(const CalendarAddress& address, std::string_view month) {
  CalendarAddress moved = address;
  moved.month = std::string(month);
  return queryOf(moved);
}

// A bill repeats, so an occurrence is named by the bill's id together with its date; a transfer or
// transaction is named by its own id. The ids are encoded because they go straight into a query
// string. A bill event must have a record.
std::string entryQuery(const CalendarEvent& event) {
  if (event.kind == EventKind::Bill)
    return "sheet=1&panel=occurrence&billId=" +
           routes::encodeUriComponent(json::stringMember(*event.record, "id")) +
           "&date=" + event.date;
  if (event.kind == EventKind::Transfer)
    return "sheet=1&panel=transfer&id=" + routes::encodeUriComponent(event.id);
  return "sheet=1&mode=details&id=" + routes::encodeUriComponent(event.id);
}

// The switch has no default, so a compiler can warn when a status is added without a label. The
// return after it covers a value outside the enum.
std::string_view statusLabel(bills::DisplayStatus status) {
  switch (status) {
  case bills::DisplayStatus::Paid:
    return "Paid";
  case bills::DisplayStatus::NeedsAttention:
    return "Needs attention";
  case bills::DisplayStatus::Overdue:
    return "Overdue";
  case bills::DisplayStatus::AutoPay:
    return "Auto-pay";
  case bills::DisplayStatus::OneTime:
    return "One-time";
  case bills::DisplayStatus::Recurring:
    return "Recurring";
  }
  return "Recurring";
}

std::string_view sheetOf(const CalendarEvent& event) {
  switch (event.kind) {
  case EventKind::Bill:
    return "bill";
  case EventKind::Transfer:
    return "transfer";
  case EventKind::Transaction:
    return "transaction";
  }
  return "transaction";
}

// Builds one entry for the grid, the agenda and the day sheet alike, so a field changed here
// changes in all three. Bills get the fields for marking, and other kinds get the one for
// deleting.
web::ViewData chipView(const Context& context, const CalendarEvent& event) {
  std::string primary = context.format.format(event.amount, event.currency);
  // The tilde marks a bill amount that is only an estimate.
  if (event.kind == EventKind::Bill && event.estimate) primary = "~" + primary;
  std::string secondary = event.label;
  if (event.kind == EventKind::Transaction) {
    const std::string category = capitalized(event.category);
    // A transaction labelled "Corner shop" in "groceries" reads "Corner shop · Groceries"; without
    // a label the category stands alone.
    secondary = secondary.empty() ? category : secondary + " \u00b7 " + category;
  }
  web::ViewData chip;
  // Only transactions can be dragged, which matches the page's move action: it looks the id up
  // among the transactions.
  chip.set("id", event.id)
      .set("kind", kindName(event.kind))
      .set("typeId", event.typeId)
      .set("direction", directionName(event.direction))
      .set("primary", primary)
      .set("secondary", secondary)
      .set("date", event.date)
      .set("draggable", event.kind == EventKind::Transaction)
      .set("sheet", sheetOf(event))
      .set("query", entryQuery(event));
  if (event.kind == EventKind::Bill) {
    // Decides the status flag and the button together. The button offers the opposite of the
    // present state, and its intent is a word the page's POST accepts.
    const bool paid = event.status == bills::DisplayStatus::Paid;
    chip.set("status", bills::statusName(event.status))
        .set("statusLabel", statusLabel(event.status))
        .set("paid", paid)
        .set("bill", true)
        .set("billId", json::stringMember(*event.record, "id"))
        .set("auto", json::isTrue(*event.record, "autoPay"))
        .set("markIntent", paid ? "unpaid" : "paid")
        .set("markLabel", paid ? "Mark unpaid" : "Mark paid");
  } else {
    // Matches the page's delete action, which takes transactions and transfers but refuses bills.
    chip.set("deletable", true);
  }
  // The fee is in the home currency, even if the amount above it is in another one.
  if (event.kind == EventKind::Transfer && event.feeHome > 0)
    chip.set("feeLabel", context.format.format(event.feeHome, context.home) + " fee");
  return chip;
}

// Fills one cell of the grid. The entry count and the day's net are set whether or not the chips
// are shown, so the heat map can use them too.
web::ViewData dayView(const Context& context, const CalendarDay& day, const HeatTint& tint) {
  web::ViewData chips = web::ViewData::list();
  const bool heatMap = context.inputs.address.view == CalendarView::HeatMap;
  // Four entries give four chips. Five give three chips and "+2 more", because the last place goes
  // to that line. The heat map shows none.
  const std::size_t shown = heatMap                              ? 0
                            : day.events.size() <= kChipsInACell ? day.events.size()
                                                                 : kChipsInACell - 1;
  for (std::size_t i = 0; i < shown; ++i)
    chips.push(chipView(context, day.events[i]));
  // Counts from Sunday as 0, in step with kWeekdays, so 0 and 6 are the weekend.
  const int weekday = dayOfWeek(day.date);
  web::ViewData view;
  // The day number is read from the last two digits of the date and loses its leading zero:
  // "2025-03-07" gives "7". The more label is set even when nothing is hidden; the flag beside it
  // says if it applies. The subtraction cannot wrap, since shown is never above the number of
  // entries.
  view.set("date", day.date)
      .set("number", std::to_string(std::stoi(day.date.substr(8, 2))))
      .set("label", dashboard::longDayText(day.date, context.locale))
      .set("outside", !day.inMonth)
      .set("weekend", weekday == 0 || weekday == 6)
      .set("today", day.date == context.inputs.today)
      .set("chips", std::move(chips))
      .set("hasEvents", !day.events.empty())
      .set("more", shown < day.events.size() && !heatMap)
      .set("moreLabel", "+" + std::to_string(day.events.size() - shown) + " more")
      .set("countLabel",
           std::to_string(day.events.size()) + (day.events.size() == 1 ? " entry" : " entries"));
  if (std::fabs(day.net) >= kCent)
    view.set("dayNet", signedAmount(context, day.net)).set("dayNetIn", day.net > 0);
  if (tint.tone != HeatTone::None) {
    char share[16];
    // Scales the intensity to a share of at most 40 percent for an intensity of 1: 0.5 becomes
    // "20.0%".
    std::snprintf(share, sizeof share, "%.1f%%", tint.intensity * 40);
    view.set("heatTone", tint.tone == HeatTone::In ? "in" : "out").set("heat", share);
  }
  return view;
}

// Lists the offered values in their given order and flags those selected. A selected value that is
// not among the offered ones gets no row.
web::ViewData choiceList(const std::vector<std::pair<std::string, std::string>>& values,
                         const std::vector<std::string>& on) {
  web::ViewData list = web::ViewData::list();
  for (const auto& [value, label] : values)
    list.push(web::ViewData()
                  .set("value", value)
                  .set("label", label)
                  .set("on", std::find(on.begin(), on.end(), value) != on.end()));
  return list;
}

// The pairs follow the sorted order of the set. Only the label is capitalized; the value stays as
// stored, because it is what the address carries and what the selection is compared with.
std::vector<std::pair<std::string, std::string>> labelled(const std::set<std::string>& values,
                                                          bool capitalize) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& value : values)
    pairs.emplace_back(value, capitalize ? capitalized(value) : value);
  return pairs;
}

web::ViewData filtersView(const CalendarInputs& inputs) {
  const CalendarFilters& filters = inputs.address.filters;
  const FilterChoices& choices = inputs.choices;
  web::ViewData directions = web::ViewData::list();
  // An empty direction counts as "all", so one of the three is on even for filters that were never
  // filled in.
  for (const auto& [value, label] :
       {std::pair{"all", "All"}, std::pair{"in", "Money in"}, std::pair{"out", "Money out"}})
    directions.push(
        web::ViewData()
            .set("value", value)
            .set("label", label)
            .set("on", (filters.direction.empty() ? "all" : filters.direction) == value));
  // The first of each pair is the value sent in the address, the second the text shown. The types
  // are fixed, whereas groups, categories, tags and accounts come from the household's own
  // choices.
  const std::vector<std::pair<std::string, std::string>> types = {
      {"card", "Card payment"}, {"cash", "Cash payment"}, {"withdraw", "Withdrawal"},
      {"bill", "Bill due"},     {"income", "Income"},     {"untracked", "Reconciliation"}};
  std::vector<std::pair<std::string, std::string>> accounts;
  // Accounts are selected by id and shown by name, so two accounts with the same name stay
  // distinct.
  for (const AccountChoice& account : choices.accounts)
    accounts.emplace_back(account.id, account.name);
  const int active = filters.activeCount();
  return web::ViewData()
      .set("directions", std::move(directions))
      .set("types", choiceList(types, filters.types))
      .set("groups", choiceList(labelled(choices.groups, true), filters.groups))
      .set("hasGroups", !choices.groups.empty())
      .set("categories", choiceList(labelled(choices.categories, true), filters.categories))
      .set("accounts", choiceList(accounts, filters.accounts))
      .set("hasAccounts", !accounts.empty())
      .set("tags", choiceList(labelled(choices.tags, false), filters.tags))
      .set("hasTags", !choices.tags.empty())
      .set("search", filters.search)
      .set("active", active > 0)
      .set("activeCount", std::to_string(active));
}

web::ViewData viewSwitch(const CalendarInputs& inputs) {
  web::ViewData views = web::ViewData::list();
  for (const auto& [view, label] :
       {std::pair{CalendarView::Chips, "Chips"}, std::pair{CalendarView::HeatMap, "Heat map"},
        std::pair{CalendarView::Agenda, "Transactions"}}) {
    // A fresh copy for each choice: only the view changes, and the month and filters stay.
    CalendarAddress address = inputs.address;
    address.view = view;
    views.push(web::ViewData()
                   .set("label", label)
                   .set("query", queryOf(address))
                   .set("on", inputs.address.view == view));
  }
  return views;
}

// The month's days with entries, as a list by day.
web::ViewData agendaView(const Context& context) {
  web::ViewData days = web::ViewData::list();
  std::size_t count = 0;
  for (const CalendarDay& day : context.inputs.grid.days) {
    // The grid also holds days of the neighbouring months to fill its weeks. They are left out
    // here, and out of the count.
    if (!day.inMonth || day.events.empty()) continue;
    count += day.events.size();
    web::ViewData entries = web::ViewData::list();
    for (const CalendarEvent& event : day.events)
      entries.push(chipView(context, event));
    web::ViewData item;
    item.set("date", day.date)
        .set("label", dashboard::longDayText(day.date, context.locale))
        .set("entries", std::move(entries));
    if (std::fabs(day.net) >= kCent)
      item.set("dayNet", signedAmount(context, day.net)).set("dayNetIn", day.net > 0);
    days.push(std::move(item));
  }
  // The date for logging a new entry is today when the shown month is the current one, else the
  // first of the shown month. With today at 2025-03-14, April gives "2025-04-01".
  return web::ViewData()
      .set("days", std::move(days))
      .set("empty", count == 0)
      .set("countLabel", std::to_string(count) + (count == 1 ? " entry" : " entries"))
      .set("logDate", monthOf(context.inputs.today) == context.inputs.grid.month
                          ? context.inputs.today
                          : context.inputs.grid.month + "-01");
}

// Needs inputs.scheduled to be set; calendarView checks that before calling.
web::ViewData scheduledView(const Context& context) {
  const CalendarInputs& inputs = context.inputs;
  web::ViewData kinds = web::ViewData::list();
  for (const auto& [kind, label] :
       {std::pair{ScheduledKind::All, "All"}, std::pair{ScheduledKind::Bills, "Bills"},
        std::pair{ScheduledKind::Income, "Income"}}) {
    // Each tab links to the same page with another kind, keeping the month, view and filters.
    CalendarAddress address = inputs.address;
    address.scheduled = kind;
    kinds.push(web::ViewData()
                   .set("label", label)
                   .set("query", queryOf(address))
                   .set("on", inputs.address.scheduled == kind));
  }
  web::ViewData items = web::ViewData::list();
  for (const bills::Occurrence& item : *inputs.scheduled) {
    const json::Value& bill = *item.bill;
    std::string amount = context.format.format(item.amount, item.currency);
    // Once an occurrence has a payment, its amount is no longer an estimate and loses the tilde.
    if (!item.payment && json::isTrue(bill, "estimate")) amount = "~" + amount;
    web::ViewData row;
    row.set("name", json::stringMember(bill, "name"))
        .set("billId", json::stringMember(bill, "id"))
        .set("date", item.date)
        .set("dateLabel", dashboard::shortDayText(item.date, context.locale))
        .set("amount", amount)
        .set("income", item.income)
        .set("auto", json::isTrue(bill, "autoPay"))
        .set("query", "sheet=1&panel=occurrence&billId=" +
                          routes::encodeUriComponent(json::stringMember(bill, "id")) +
                          "&date=" + item.date);
    // Overdue income is called late, since it is money owed to the household and not by it.
    if (item.status == bills::DisplayStatus::Overdue)
      row.set("late", item.income ? "Late" : "Overdue");
    items.push(std::move(row));
  }
  const CalendarFilters& filters = inputs.address.filters;
  // Picks the text for an empty list. The kind, groups, categories and search count as narrowing
  // it, and a search made of blanks alone does not.
  const bool narrowed = inputs.address.scheduled != ScheduledKind::All || !filters.groups.empty() ||
                        !filters.categories.empty() ||
                        filters.search.find_first_not_of(" \t\r\n") != std::string::npos;
  return web::ViewData()
      .set("kinds", std::move(kinds))
      .set("items", std::move(items))
      .set("empty", inputs.scheduled->empty())
      .set("emptyText", narrowed ? "No scheduled bills or income match your filters."
                                 : "Nothing scheduled in the next two months.");
}

} // namespace

web::ViewData calendarView(const CalendarInputs& inputs) {
  const Context context = contextOf(inputs);
  const CalendarAddress& address = inputs.address;
  const std::string& month = inputs.grid.month;
  const bool heatMap = address.view == CalendarView::HeatMap;
  // Worked out for the heat map alone. The 42 places are the 6 weeks of 7 days in the grid, in the
  // same order as its days.
  const std::array<HeatTint, 42> tints =
      heatMap ? heatTints(inputs.grid) : std::array<HeatTint, 42>{};
  web::ViewData weekdays = web::ViewData::list();
  for (int day = 0; day < 7; ++day)
    weekdays.push(web::ViewData().set("name", kWeekdays[day]).set("weekend", day == 0 || day == 6));
  web::ViewData weeks = web::ViewData::list();
  for (int row = 0; row < 6; ++row) {
    web::ViewData days = web::ViewData::list();
    // Days and tints share one flat index: row 2, column 3 is place 17 in both.
    for (int column = 0; column < 7; ++column)
      days.push(dayView(context, inputs.grid.days[row * 7 + column], tints[row * 7 + column]));
    const WeekTotal& total = inputs.grid.weeks[row];
    // Money out is held as a negative sum, so it is turned positive for formatting and given its
    // own minus sign: -42.5 is formatted as 42.5 behind the sign. Subtracting from 0.0 matters for
    // an empty week, because plain negation of zero gives a negative zero, which can print with a
    // sign.
    weeks.push(web::ViewData()
                   .set("days", std::move(days))
                   // a week with nothing in or out shows a plain zero, not "+0" or "−0"
                   .set("weekIn",
                        (total.in > 0 ? "+" : "") + context.format.format(total.in, context.home))
                   .set("weekOut", (total.out < 0 ? "−" : "") +
                                       context.format.format(0.0 - total.out, context.home))
                   .set("weekNet", signedAmount(context, total.net))
                   .set("weekNetIn", total.net >= 0));
  }
  CalendarAddress cleared = address;
  // Clearing resets the filters only; month, view, panel and week totals stay as they are.
  cleared.filters = CalendarFilters{};
  cleared.filters.direction = "all";
  CalendarAddress toggled = address;
  // Starts from the panel state in effect, not from the address, which may not mention it. The
  // link therefore states the new state outright and is remembered when followed.
  toggled.railOpen = !inputs.railOpen;
  CalendarAddress weekToggle = address;
  weekToggle.weekTotals = !address.weekTotals;
  web::ViewData view;
  // Both query fields describe the address as it stands. The month links reuse it with another
  // month, and today's link goes to the month of inputs.today, keeping the filters.
  view.set("month", month)
      .set("query", queryOf(address))
      .set("pageQuery", queryOf(address))
      .set("monthLabel",
           dashboard::shortMonthName(month, context.locale) + " " + month.substr(0, 4))
      .set("previousQuery", addressWith(address, addMonthsToMonth(month, -1)))
      .set("nextQuery", addressWith(address, addMonthsToMonth(month, 1)))
      .set("todayQuery", addressWith(address, monthOf(inputs.today)))
      .set("clearQuery", queryOf(cleared))
      .set("railQuery", queryOf(toggled))
      .set("railOpen", inputs.railOpen)
      .set("weekQuery", queryOf(weekToggle))
      .set("weekTotals", address.weekTotals)
      .set("views", viewSwitch(inputs))
      .set("viewName", heatMap                                ? "heatmap"
                       : address.view == CalendarView::Agenda ? "agenda"
                                                              : "chips")
      .set("heatMap", heatMap)
      .set("agenda", address.view == CalendarView::Agenda)
      .set("filters", filtersView(inputs))
      .set("weekdays", std::move(weekdays))
      .set("weeks", std::move(weeks));
  if (address.view == CalendarView::Agenda) view.set("agendaList", agendaView(context));
  // Both are tested because the list is a pointer that the page sets only after collecting the
  // items for an open panel.
  if (inputs.railOpen && inputs.scheduled) view.set("scheduled", scheduledView(context));
  return view;
}

// Shows all the day's entries, without the limit that applies to a grid cell, split into money in
// and the rest.
web::ViewData daySheetView(const CalendarInputs& inputs, const CalendarDay& day) {
  const Context context = contextOf(inputs);
  web::ViewData in = web::ViewData::list();
  web::ViewData out = web::ViewData::list();
  // Whatever is not Direction::In goes to the second list. The two flags below use the same test,
  // so a flag is true exactly when its list has entries.
  for (const CalendarEvent& event : day.events)
    (event.direction == Direction::In ? in : out).push(chipView(context, event));
  return web::ViewData()
      .set("date", day.date)
      .set("pageQuery", queryOf(inputs.address))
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

// Reads just the converter and the date. The page calls it with an empty grid, so anything drawn
// from the month would come out empty here.
web::ViewData addSheetView(const CalendarInputs& inputs, std::string_view date) {
  return web::ViewData()
      .set("date", date)
      .set("label", dashboard::longDayText(date, inputs.converter.currencies().locale));
}

} // namespace quorrel::calendar
