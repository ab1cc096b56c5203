// How a bill's amount changed over time, from its amount schedule.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::bills {

enum class TrendDirection { Up, Down, Flat };

struct AmountTrend {
  double original = 0;         // the first amount in force
  double current = 0;          // the last amount in force
  double totalChange = 0;      // current − original
  double totalChangeRatio = 0; // change ÷ original; 0 when the original is 0 or less
  int changeCount = 0;         // in-force entries whose amount differs from the one before
  double spanYears = 0;        // from the first effective date to today, in years of 365.25 days
  // The change and ratio per year, only when the span is at least half a year.
  std::optional<double> perYearAbs;
  std::optional<double> perYearRatio;
  TrendDirection direction = TrendDirection::Flat;
};

// Nothing unless the schedule has at least two entries in force by today with at least one change
// of amount.
std::optional<AmountTrend> amountTrend(const json::Value& bill, std::string_view today);

// "0%", "<1%" below half a percent, else a sign and the whole percent ("+12%", "−8%").
std::string trendRatioText(double ratio);
// From one year on, years with one decimal and "yr" (exactly 1) or "yrs"; below, whole months
// (at least 1) and "mo".
std::string trendSpanText(double years);

} // namespace quorrel::bills
