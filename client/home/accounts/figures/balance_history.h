// An account's balance (or value) over time, as the history view charts it, and the ranges the
// chart can show.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::accounts {

class InvestmentValues;
struct AccountEntries;

struct BalancePoint {
  std::string date;
  double value = 0; // in the account's currency (a brokerage's in the home currency)
};

// For an asset its recorded values by date. For any other account, from its opening balance, one
// point per date with entries (bill occurrences counted as settled included) or transfers: the
// running balance after that date.
std::vector<BalancePoint> balancePoints(const AccountEntries& entries, const json::Value& settings);

// A brokerage's value: its cash balance plus its investments' value, on every date it has
// activity or a price of its holdings, and today; from the earliest priced date on when its
// holdings have one (`startsOn` says which).
struct ValueSeries {
  std::vector<BalancePoint> points;
  std::optional<std::string> startsOn;
};
ValueSeries brokerageValue(const operations::FinanceData& data, const AccountEntries& entries,
                           const InvestmentValues& investments, std::string_view today);

enum class ChartRange { OneMonth, SixMonths, YearToDate, OneYear, All };

inline constexpr std::string_view kChartRangeNames[] = {"1M", "6M", "YTD", "1Y", "All"};
// "1M", "6M", "YTD", "1Y" or "All"; anything else reads as All.
ChartRange chartRangeNamed(std::string_view name);
std::string_view chartRangeName(ChartRange range);

// The first day the range shows: one, six or twelve months before today, or January 1; none for
// All.
std::optional<std::string> rangeStart(ChartRange range, std::string_view today);

// The points from the range's start on; when none falls on the start, a point there with the
// last earlier value comes first (when there is one).
std::vector<BalancePoint> pointsInRange(std::span<const BalancePoint> points, ChartRange range,
                                        std::string_view today);

// Labels are full dates when the points span more than a year, else month and day.
bool spansMoreThanAYear(std::span<const BalancePoint> points);

} // namespace quorrel::accounts
