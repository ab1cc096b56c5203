// Reading the trend of an amount schedule.
#include "client/money/bills/figures/amount_trend.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorrel::bills {
namespace {

// Reads a bill's amount schedule into a trend and words the result for display. amountTrend walks
// the entries in stored order up to today, keeping the first and latest amounts, and then derives
// the total change, yearly rates and direction from those two ends. The two text functions work on
// plain numbers and share no state with it.
constexpr double kDaysPerYear = 365.25;
constexpr double kHalfYear = 0.5;

} // namespace

std::optional<AmountTrend> amountTrend(const json::Value& bill, std::string_view today) {
  const json::Value* schedule = json::arrayMember(bill, "amountSchedule");
  if (!schedule || !isValidDate(today)) return std::nullopt;
  AmountTrend trend;
  std::string_view firstDate;
  int inForce = 0;
  double previous = 0;
  for (const json::Value& change : schedule->GetArray()) {
    const std::string_view date = json::stringMember(change, "effectiveDate");
    // The walk ends at the first future or undated entry, so nothing after it is read and the
    // schedule has to be in ascending date order.
    if (!isValidDate(date) || date > today) break;
    const double amount = json::numberMember(change, "amount").value_or(0);
    if (inForce == 0) {
      firstDate = date;
      trend.original = amount;
    } else if (amount != previous) {
      ++trend.changeCount;
    }
    previous = amount;
    trend.current = amount;
    ++inForce;
  }
  // A change that was later undone still passes: 10, 12, 10 gives two changes, a total of 0 and a
  // Flat direction.
  if (inForce < 2 || trend.changeCount == 0) return std::nullopt;
  trend.totalChange = trend.current - trend.original;
  trend.totalChangeRatio = trend.original > 0 ? trend.totalChange / trend.original : 0;
  trend.spanYears = static_cast<double>(daysBetween(firstDate, today)) / kDaysPerYear;
  if (trend.spanYears >= kHalfYear) {
    trend.perYearAbs = trend.totalChange / trend.spanYears;
    trend.perYearRatio = trend.totalChangeRatio / trend.spanYears;
  }
  trend.direction = trend.totalChange > 0   ? TrendDirection::Up
                    : trend.totalChange < 0 ? TrendDirection::Down
                                            : TrendDirection::Flat;
  return trend;
}

std::string trendRatioText(double ratio) {
  const double percent = ratio * 100;
  if (percent == 0) return "0%";
  // Caught before rounding, which would otherwise turn 0.3 into a signed "+0%".
  if (std::fabs(percent) < 0.5) return "<1%";
  const long whole = std::lround(std::fabs(percent));
  return std::string(percent > 0 ? "+" : "\u2212") + std::to_string(whole) + "%";
}

std::string trendSpanText(double years) {
  if (years >= 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", years);
    // The rounded text decides the singular, so 1.04 years reads "1.0 yr".
    return std::string(text) + (std::string_view(text) == "1.0" ? " yr" : " yrs");
  }
  // Months round down, so 0.99 years (11.88 months) gives "11 mo" and never "12 mo".
  const long months = std::max(1L, std::lround(std::floor(years * 12)));
  return std::to_string(months) + " mo";
}

} // namespace quorrel::bills
