// Summing a month's occurrences and finding the late ones.
#include "client/money/bills/figures/month_figures.h"

#include "client/core/bills/occurrences.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>

namespace quorrel::bills {

// Totals a range's occurrences in the home currency and picks out the late ones. monthFigures
// turns a month into its first and last day and hands over to rangeFigures, which lists the
// occurrences, converts each through homeValue and splits both totals and late entries by
// direction. A zero amount returns at once, without asking the converter.
double homeValue(const display::CurrencyConverter& converter, double amount,
                 std::string_view currency, std::string_view date) {
  if (amount == 0) return 0;
  return converter.toHome(display::MoneyRecord{amount, currency, 0, date}).amount;
}

MonthFigures monthFigures(const json::Value& bills, const json::Value& payments,
                          const display::CurrencyConverter& converter, std::string_view month,
                          std::string_view today) {
  if (!isValidMonth(month)) return {};
  return rangeFigures(bills, payments, converter, firstDayOf(month), lastDayOf(month), today);
}

MonthFigures rangeFigures(const json::Value& bills, const json::Value& payments,
                          const display::CurrencyConverter& converter, std::string_view from,
                          std::string_view to, std::string_view today) {
  MonthFigures figures;
  if (!isValidDate(from) || !isValidDate(to)) return figures;
  // Within one month only that month's payments are indexed.
  const std::string month = from.substr(0, 7) == to.substr(0, 7) ? monthOf(from) : std::string();
  const PaymentIndex index(payments, month);
  figures.occurrences = occurrencesBetween(bills, index, json::emptyArray(), {from, to, today});
  for (const Occurrence& occurrence : figures.occurrences) {
    // Each occurrence is converted at its own date, so a bill that repeats within the range can
    // have a different home value each time.
    const double home =
        homeValue(converter, occurrence.amount, occurrence.currency, occurrence.date);
    (occurrence.income ? figures.comingIn : figures.goingOut) += home;
    if (occurrence.skipped || occurrence.status != DisplayStatus::Overdue) continue;
    // An occurrence of the 3rd seen on the 8th is 5 days late. The count is 1 when today is not a
    // valid date.
    const auto days = isValidDate(today) ? daysBetween(occurrence.date, today) : 1;
    // The occurrence is copied because figures.occurrences must keep its own entry.
    LateOccurrence late{occurrence, static_cast<int>(std::max<std::int64_t>(1, days))};
    (occurrence.income ? figures.expected : figures.overdue).push_back(std::move(late));
  }
  const auto byDate = [](const LateOccurrence& a, const LateOccurrence& b) {
    return a.occurrence.date < b.occurrence.date;
  };
  // Entries were added bill by bill, so both lists need sorting; equal dates keep bill order.
  std::stable_sort(figures.overdue.begin(), figures.overdue.end(), byDate);
  std::stable_sort(figures.expected.begin(), figures.expected.end(), byDate);
  return figures;
}

} // namespace quorrel::bills
