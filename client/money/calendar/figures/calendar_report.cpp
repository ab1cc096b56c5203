// Writing a month of the calendar as JSON.
#include "client/money/calendar/figures/calendar_report.h"

#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/calendar/figures/month_grid.h"

namespace quorrel::calendar {
namespace {

// Writes a month's grid as JSON text. The grid is computed first and then read twice: once for the
// days, whose entries and bills go to separate arrays, and once for the weekly totals. The report
// document's allocator serves every nested value, so each object is built from it and handed to
// its parent before the text is produced.
json::Value eventJson(const CalendarEvent& event, json::Allocator& allocator) {
  json::Value item(rapidjson::kObjectType);
  json::setMember(item, "kind", kindName(event.kind), allocator);
  json::setMember(item, "id", event.id, allocator);
  json::setMember(item, "typeId", event.typeId, allocator);
  json::setMember(item, "direction", directionName(event.direction), allocator);
  json::setMember(item, "label", event.label, allocator);
  json::setMember(item, "category", event.category, allocator);
  json::setMember(item, "amount", event.amount, allocator);
  json::setMember(item, "currency", event.currency, allocator);
  json::setMember(item, "amountHome", event.amountHome, allocator);
  // The member is absent for other kinds, not 0, so a reader has to test for it.
  if (event.kind == EventKind::Transfer) json::setMember(item, "feeHome", event.feeHome, allocator);
  if (event.kind == EventKind::Bill) {
    // The event's own id joins the bill's id with a date, so the plain bill id has to come from
    // the record. This dereference needs record to be set, as it is for events built from bill
    // occurrences.
    json::setMember(item, "billId", json::stringMember(*event.record, "id"), allocator);
    json::setMember(item, "status", bills::statusName(event.status), allocator);
  }
  return item;
}

} // namespace

std::string calendarReportJson(const operations::FinanceData& data, std::string_view month,
                               std::string_view today) {
  // Data without a document is read as an empty object, so the converter below still gets a value
  // to work from.
  const json::Value& document =
      data.document() ? static_cast<const json::Value&>(*data.document()) : json::emptyObject();
  const display::CurrencyConverter converter(display::householdMoneyOf(document));
  const MonthGrid grid = monthGrid(data, converter, month, today, {});

  json::Document report(rapidjson::kObjectType);
  auto& allocator = report.GetAllocator();
  json::setMember(report, "month", month, allocator);
  json::Value days(rapidjson::kArrayType);
  for (const CalendarDay& day : grid.days) {
    // The grid also holds days of the neighbouring months that fill up its rows. They get no item
    // of their own here, though they can still appear as the "from" or "to" of a week below.
    if (!day.inMonth) continue;
    json::Value item(rapidjson::kObjectType);
    json::setMember(item, "date", day.date, allocator);
    json::setMember(item, "net", day.net, allocator);
    json::Value entries(rapidjson::kArrayType);
    json::Value occurrences(rapidjson::kArrayType);
    for (const CalendarEvent& event : day.events)
      (event.kind == EventKind::Bill ? occurrences : entries)
          .PushBack(eventJson(event, allocator), allocator);
    json::setMember(item, "entries", std::move(entries), allocator);
    json::setMember(item, "bills", std::move(occurrences), allocator);
    // RapidJSON's PushBack moves the value and leaves item null, which is why a new object is made
    // for each day.
    days.PushBack(item, allocator);
  }
  json::setMember(report, "days", std::move(days), allocator);
  json::Value weeks(rapidjson::kArrayType);
  for (int row = 0; row < 6; ++row) {
    json::Value week(rapidjson::kObjectType);
    // Seven consecutive days form a row: row 2 runs from days[14] to days[20], and the last row
    // ends at days[41].
    json::setMember(week, "from", grid.days[row * 7].date, allocator);
    json::setMember(week, "to", grid.days[row * 7 + 6].date, allocator);
    json::setMember(week, "in", grid.weeks[row].in, allocator);
    json::setMember(week, "out", grid.weeks[row].out, allocator);
    json::setMember(week, "net", grid.weeks[row].net, allocator);
    weeks.PushBack(week, allocator);
  }
  json::setMember(report, "weeks", std::move(weeks), allocator);
  return json::stringify(report);
}

} // namespace quorrel::calendar
