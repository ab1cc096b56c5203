// Open occurrences of the selected month, from the bills' occurrence dates and their payments.
#include "client/home/dashboard/figures/upcoming_bills.h"

#include "client/core/bills/occurrences.h"
#include "client/core/bills/payment_index.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/dashboard/figures/locale_dates.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/bills/figures/occurrence_list.h"

#include <algorithm>

namespace quorrel::dashboard {
namespace {

// Lists the selected month's open occurrences and totals them by direction in one pass. Each
// occurrence is filtered, copied into a row, converted at its own date, and added to the going-out
// or coming-in sum. Sorting and the total texts follow once all rows are known. The rows point
// into the household's bills and view their strings, so the data must outlive the result.
constexpr int kWeekAfterToday = 6;

std::string whenText(bool income, bool overdue, std::string_view day) {
  std::string text =
      income ? (overdue ? "Expected · " : "Expected ") : (overdue ? "Overdue · " : "Due ");
  return text.append(day);
}

} // namespace

UpcomingBills upcomingBills(const operations::FinanceData& data, const FigureWindow& window,
                            const display::CurrencyConverter& converter,
                            const display::MoneyFormat& format, display::DisplayCurrencyMode mode,
                            std::string_view localeTag, UpcomingScope scope) {
  UpcomingBills upcoming;
  const std::string& month = window.selectedMonth;
  const std::string& today = window.today;
  const std::string weekEnd = addDays(today, kWeekAfterToday);
  const std::string firstDay = bills::firstDayOf(month);
  const std::string lastDay = bills::lastDayOf(month);
  const bills::PaymentIndex payments(data.billPayments(), month);
  const std::string& shownIn = converter.displayCurrency(mode);
  const bool masked = format.masking() == display::Masking::On;
  double goingOut = 0, comingIn = 0;
  bool goingOutConverted = false, comingInConverted = false;
  bool anyOut = false, anyIn = false;

  for (bills::Occurrence& occurrence : bills::occurrencesBetween(
           data.bills(), payments, json::emptyArray(), {firstDay, lastDay, today})) {
    if (occurrence.skipped || occurrence.shownPaid) continue;
    const json::Value& bill = *occurrence.bill;
    std::string& date = occurrence.date;
    // Dates are year-first text with padded parts, so comparing them as strings orders them by
    // time. A bill due today is not overdue.
    const bool overdue = date < today;
    // With today 2024-03-10 the week ends on 2024-03-16: the 16th stays and the 17th goes. The
    // occurrences already stop at the month's last day, so a week that runs into the next month is
    // cut there.
    if (scope == UpcomingScope::Home && !overdue && date > weekEnd) continue;

    UpcomingOccurrence row;
    row.bill = &bill;
    row.income = occurrence.income;
    row.overdue = overdue;
    row.autoPay = json::isTrue(bill, "autoPay");
    row.name = json::stringMember(bill, "name");
    row.category = json::stringMember(bill, "category");
    row.group = json::stringMember(bill, "group");
    row.amount = occurrence.amount;
    row.currency = occurrence.currency;
    row.whenText = whenText(row.income, overdue, shortDayText(date, localeTag));

    // The rate of 0 says the occurrence has none of its own, so the converter looks one up for its
    // date.
    const display::MoneyRecord record{row.amount, row.currency, 0, date};
    const bool converted = converter.currencyOf(record) != shownIn;
    const display::DisplayAmount shown = converter.toDisplay(record, mode);
    // Masking is tested first, so a masked row looks the same whether or not its amount could be
    // converted.
    if (masked)
      row.amountText = display::kMaskedAmount;
    else if (shown.unknown)
      row.amountText = "—";
    else
      row.amountText =
          std::string(converted ? "~" : "").append(format.format(shown.amount, shownIn));
    (row.income ? anyIn : anyOut) = true;
    // An amount without a rate stays out of the sum, though its row is still listed and its
    // direction still gets a total. One converted row is enough to mark the whole total as
    // converted.
    if (!shown.unknown) {
      (row.income ? comingIn : goingOut) += shown.amount;
      (row.income ? comingInConverted : goingOutConverted) |= converted;
    }
    // Moved last, because the overdue test, the due text and the conversion all read the date
    // through this reference.
    row.date = std::move(date);
    upcoming.rows.push_back(std::move(row));
  }

  // Stable, so rows with the same overdue state and date keep the order in which the occurrences
  // came.
  std::stable_sort(upcoming.rows.begin(), upcoming.rows.end(), [](const auto& a, const auto& b) {
    if (a.overdue != b.overdue) return a.overdue;
    return a.date < b.date;
  });
  // The mark is withheld while masked, as it would reveal that a conversion took place.
  const auto total = [&](double amount, bool converted, std::string_view tail) {
    return std::string(converted && !masked ? "~" : "")
        .append(format.format(amount, shownIn))
        .append(tail);
  };
  if (anyOut) upcoming.goingOutText = total(goingOut, goingOutConverted, " going out");
  if (anyIn) upcoming.comingInText = total(comingIn, comingInConverted, " coming in");
  if (upcoming.rows.empty()) {
    upcoming.emptyTitle = "All caught up 🎉";
    upcoming.emptyDetail =
        scope == UpcomingScope::Home ? "Nothing coming up this week" : "Nothing coming up";
  }
  return upcoming;
}

} // namespace quorrel::dashboard
