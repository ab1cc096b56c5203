// Writing the report of scheduled entries.
#include "client/money/bills/figures/bills_report.h"

#include "client/core/bills/frequency.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/bills/figures/month_figures.h"
#include "client/money/bills/figures/recurring_detection.h"

#include <algorithm>

namespace quorrel::bills {
namespace {

// Writes the entries of a range of days, their totals and the detected recurring charges as JSON
// text. billsReportJson obtains the figures and candidates first, then sorts the occurrences by
// date and builds one object for each with the helpers here, all using the report's own allocator.
// A status comes from the first test that matches: skipped comes before paid, and a payment marked
// paid before automatic counting. Only an occurrence that is none of these is judged by date, and
// one dated today is still upcoming.
std::string_view reportStatus(const Occurrence& occurrence, std::string_view today) {
  if (occurrence.skipped) return "skipped";
  if (occurrence.payment && json::isTrue(*occurrence.payment, "paid")) return "paid";
  if (occurrence.countsPaid) return "autoCounted";
  if (occurrence.date < today) return "overdue";
  return "upcoming";
}

json::Value occurrenceJson(const Occurrence& occurrence, std::string_view today,
                           json::Allocator& allocator) {
  json::Value item(rapidjson::kObjectType);
  json::setMember(item, "billId", json::stringMember(*occurrence.bill, "id"), allocator);
  json::setMember(item, "name", json::stringMember(*occurrence.bill, "name"), allocator);
  json::setMember(item, "date", occurrence.date, allocator);
  // The amount stays in the occurrence's own currency, named by the next member, so items in
  // different currencies can't simply be added up to reach the report's totals.
  json::setMember(item, "amount", occurrence.amount, allocator);
  json::setMember(item, "currency", occurrence.currency, allocator);
  json::setMember(item, "direction", occurrence.income ? "in" : "out", allocator);
  json::setMember(item, "status", reportStatus(occurrence, today), allocator);
  return item;
}

json::Value candidateJson(const RecurringCandidate& candidate, json::Allocator& allocator) {
  json::Value item(rapidjson::kObjectType);
  json::setMember(item, "fingerprint", candidate.fingerprint, allocator);
  json::setMember(item, "payee", candidate.payee, allocator);
  json::setMember(item, "frequency", frequencyValue(candidate.frequency), allocator);
  json::setMember(item, "amount", candidate.amount, allocator);
  json::setMember(item, "approximate", json::Value(candidate.approximate), allocator);
  json::setMember(item, "category", candidate.category, allocator);
  json::setMember(item, "count", static_cast<double>(candidate.count), allocator);
  json::setMember(item, "nextDate", candidate.nextDate, allocator);
  json::setMember(item, "dayOfMonth", static_cast<double>(candidate.dayOfMonth), allocator);
  json::setMember(item, "lastDate", candidate.lastDate, allocator);
  json::Value charges(rapidjson::kArrayType);
  for (const DetectedCharge& charge : candidate.charges) {
    json::Value each(rapidjson::kObjectType);
    json::setMember(each, "date", charge.date, allocator);
    json::setMember(each, "amount", charge.amount, allocator);
    // PushBack moves the value out and leaves it null, which is why a new object is made on each
    // pass.
    charges.PushBack(each, allocator);
  }
  json::setMember(item, "charges", std::move(charges), allocator);
  return item;
}

} // namespace

std::string billsReportJson(const operations::FinanceData& data, const ReportWindow& window) {
  // An empty object stands in when there is no document. The cast gives both branches the same
  // type, so the reference binds to the document itself.
  const json::Value& document =
      data.document() ? static_cast<const json::Value&>(*data.document()) : json::emptyObject();
  const display::CurrencyConverter converter(display::householdMoneyOf(document));
  // Both ends of the window are included. If either is not a valid date, the figures are empty and
  // the report is still written, with zero totals and no occurrences.
  const MonthFigures figures = rangeFigures(data.bills(), data.billPayments(), converter,
                                            window.from, window.to, window.today);
  // Detection depends on today and not on from or to, so changing the window leaves the candidates
  // the same.
  const std::vector<RecurringCandidate> candidates = detectRecurring(
      {data.transactions(), data.bills(), data.settings(), converter, window.today});

  json::Document report(rapidjson::kObjectType);
  // Members built with this allocator live in the report's memory, so the report must exist until
  // stringify has run.
  auto& allocator = report.GetAllocator();
  json::setMember(report, "from", window.from, allocator);
  json::setMember(report, "to", window.to, allocator);
  // The pointers refer to elements of figures.occurrences, which must stay in place until the list
  // is written.
  std::vector<const Occurrence*> byDate;
  for (const Occurrence& occurrence : figures.occurrences)
    byDate.push_back(&occurrence);
  // Figures arrive bill by bill. The stable sort puts them in date order and keeps bill order
  // within a day.
  std::stable_sort(byDate.begin(), byDate.end(),
                   [](const Occurrence* a, const Occurrence* b) { return a->date < b->date; });
  json::Value list(rapidjson::kArrayType);
  for (const Occurrence* occurrence : byDate)
    list.PushBack(occurrenceJson(*occurrence, window.today, allocator), allocator);
  json::setMember(report, "occurrences", std::move(list), allocator);
  json::setMember(report, "goingOut", figures.goingOut, allocator);
  json::setMember(report, "comingIn", figures.comingIn, allocator);
  json::Value found(rapidjson::kArrayType);
  for (const RecurringCandidate& candidate : candidates)
    found.PushBack(candidateJson(candidate, allocator), allocator);
  json::setMember(report, "candidates", std::move(found), allocator);
  return json::stringify(report);
}

} // namespace quorrel::bills
