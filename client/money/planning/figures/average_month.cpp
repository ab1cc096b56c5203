// One pass over the entries for the typical month's income and spend.
#include "client/money/planning/figures/average_month.h"

#include "client/core/operations/finance_data.h"
#include "client/home/dashboard/figures/entry_fields.h"
#include "client/home/dashboard/figures/figure_window.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quorrel::planning {

// Averages income and spending over the full months before the given one. Each entry is converted
// to the home currency and added to a slot for how many months back it lies, while the oldest
// dated entry shows how far the history reaches. The sums are then divided by that reach, capped
// at kHistoryMonths. An unreadable month or a missing entry list returns the default result.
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
  for (const json::Value& entry : entries.GetArray()) {
    const dashboard::EntryFields fields = dashboard::readEntryFields(entry);
    const std::optional<int> number = dashboard::monthNumber(fields.date);
    if (!number) continue;
    // Taken before the filters, so hidden entries and other types also lengthen the history.
    if (!oldest || *number < *oldest) oldest = number;
    const int back = *current - *number; // 1 … 6 for the months before
    if (back < 1 || back > kHistoryMonths || fields.hidden) continue;
    const bool isIncome = fields.type == "income";
    if (!isIncome && !dashboard::isSpending(fields)) continue;
    const double home =
        converter.toHome({fields.amount, fields.currency, fields.rate, fields.date}).amount;
    (isIncome ? income : spend)[static_cast<std::size_t>(back - 1)] += home;
  }
  if (!oldest) return average;
  // An oldest entry in the current month or later gives 0, which skips the division below. With
  // history three months long and spending of 900, 600 and 0, the average is 500: empty months
  // count.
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

} // namespace quorrel::planning
