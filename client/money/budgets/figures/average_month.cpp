// One pass over the entries for the typical month's income and spend.
#include "client/money/budgets/figures/average_month.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/dashboard/figures/entry_fields.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace quorrel::budgets {

// Sums income and spending into one slot per month before the given one, then averages over the
// months the history really covers. The same pass finds the oldest dated entry, which decides how
// many slots count. An unreadable month, entries that are not an array, or no dated entries give
// an average of zeros.
AverageMonth averageMonth(const operations::FinanceData& data,
                          const display::CurrencyConverter& converter, std::string_view month) {
  const std::optional<int> current = dashboard::monthNumber(month);
  AverageMonth average;
  if (!current) return average;
  std::array<double, kHistoryMonths> income{};
  std::array<double, kHistoryMonths> spend{};
  std::optional<int> oldest;
  const json::Value& entries = data.transactions();
  if (!entries.IsArray()) return average;
  // Most entries lie outside the six months: their date alone is read.
  const std::string first = addMonthsToMonth(month, -kHistoryMonths);
  const std::string last = addMonthsToMonth(month, -1);
  std::string_view oldestDate;
  for (const json::Value& entry : entries.GetArray()) {
    const std::string_view date = json::stringMember(entry, "date");
    // The length is checked first because the month key below is cut from the first seven
    // characters.
    if (date.size() < 7 || !dashboard::monthNumber(date)) continue;
    // Taken before the window and hidden checks, so an old or hidden entry still shows how far
    // back the history goes. Dates written year first compare correctly as text.
    if (oldestDate.empty() || date < oldestDate) oldestDate = date;
    const std::string_view key = date.substr(0, 7);
    if (key < first || key > last) continue;
    const dashboard::EntryFields fields = dashboard::readEntryFields(entry);
    if (fields.hidden) continue;
    const bool isIncome = fields.type == "income";
    if (!isIncome && !dashboard::isSpending(fields)) continue;
    const double home =
        converter.toHome({fields.amount, fields.currency, fields.rate, fields.date}).amount;
    // The window check above keeps this between 1 and 6, so the index stays inside the arrays. For
    // May, an April entry is 1 back and goes to slot 0.
    const int back = *current - *dashboard::monthNumber(date);
    (isIncome ? income : spend)[static_cast<std::size_t>(back - 1)] += home;
  }
  if (!oldestDate.empty()) oldest = dashboard::monthNumber(oldestDate);
  if (!oldest) return average;
  // An oldest entry two months back gives 2, one from years ago gives 6, and one in the given
  // month or later gives 0, which skips the division below.
  average.historyMonths = std::clamp(*current - *oldest, 0, kHistoryMonths);
  for (int back = 1; back <= average.historyMonths; ++back) {
    average.income += income[static_cast<std::size_t>(back - 1)];
    average.spend += spend[static_cast<std::size_t>(back - 1)];
  }
  if (average.historyMonths > 0) {
    average.income /= average.historyMonths;
    average.spend /= average.historyMonths;
  }
  return average;
}

} // namespace quorrel::budgets
