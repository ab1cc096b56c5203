// Balance and value series of one account, and the chart's ranges.
#include "client/home/accounts/figures/balance_history.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/finance_data.h"
#include "client/home/accounts/figures/account_entries.h"
#include "client/home/accounts/figures/investment_values.h"

#include <algorithm>
#include <map>
#include <set>

namespace quorrel::accounts {
namespace {

// Each date's effects on the account, in date order.
std::map<std::string_view, double> datedEffects(const AccountEntries& entries,
                                                const json::Value& settings) {
  const json::Value& account = *entries.account;
  const std::string_view id = json::stringMember(account, "id");
  // Keys are views into the records, including the occurrences held in `entries`, so the map must
  // not outlive them. A new date starts at 0 and effects on the same date add up. Undated records
  // gather under the empty key, which sorts before every date.
  std::map<std::string_view, double> effects;
  for (const json::Value* entry : entries.transactions)
    effects[json::stringMember(*entry, "date")] +=
        operations::signedEffect(*entry, account, settings);
  for (const json::Value& entry : entries.occurrences.GetArray())
    effects[json::stringMember(entry, "date")] +=
        operations::signedEffect(entry, account, settings);
  // The id tells `transferEffect` which side of the transfer is being counted.
  for (const json::Value* transfer : entries.transfers)
    effects[json::stringMember(*transfer, "date")] += operations::transferEffect(*transfer, id);
  return effects;
}

} // namespace

std::vector<BalancePoint> balancePoints(const AccountEntries& entries,
                                        const json::Value& settings) {
  const json::Value& account = *entries.account;
  std::vector<BalancePoint> points;
  // An asset's line comes from its recorded values alone; entries and transfers play no part.
  if (json::stringMember(account, "kind") == "asset") {
    if (const json::Value* history = json::arrayMember(account, "valueHistory"))
      for (const json::Value& point : history->GetArray())
        if (isValidDate(json::stringMember(point, "date")))
          points.push_back({std::string(json::stringMember(point, "date")),
                            json::numberMember(point, "value").value_or(0)});
    // Stable, so two values recorded for one date stay in their recorded order.
    std::stable_sort(points.begin(), points.end(),
                     [](const auto& left, const auto& right) { return left.date < right.date; });
    return points;
  }
  // From an opening balance of 100, effects of -30 and then +50 on two dates give points of 70 and
  // 120.
  double running = json::numberMember(account, "openingBalance").value_or(0);
  for (const auto& [date, effect] : datedEffects(entries, settings)) {
    // Added before the date is checked, so no effect is lost. An effect under an unusable date
    // that sorts after a point is folded into that point: a point of 70 followed by such an effect
    // of -10 becomes 60.
    running += effect;
    // An entry without a date counts from the start but has no point of its own.
    if (isValidDate(date))
      points.push_back({std::string(date), running});
    else if (!points.empty())
      points.back().value = running;
  }
  return points;
}

ValueSeries brokerageValue(const operations::FinanceData& data, const AccountEntries& entries,
                           const InvestmentValues& investments, std::string_view today) {
  const json::Value& account = *entries.account;
  const std::string_view id = json::stringMember(account, "id");
  const std::map<std::string_view, double> effects = datedEffects(entries, data.settings());
  // A set puts the dates in order and merges a day that has both activity and a price into one
  // point.
  std::set<std::string> dates;
  for (const auto& [date, effect] : effects)
    if (isValidDate(date)) dates.insert(std::string(date));
  // A ticker held in several lots is kept once; prices of tickers the account does not hold add no
  // dates.
  std::set<std::string_view> tickers;
  for (const json::Value& holding : data.holdings().GetArray())
    if (json::stringMember(holding, "accountId") == id)
      tickers.insert(json::stringMember(holding, "ticker"));
  for (const json::Value& price : data.priceHistory().GetArray())
    if (tickers.contains(json::stringMember(price, "ticker")) &&
        isValidDate(json::stringMember(price, "date")))
      dates.insert(std::string(json::stringMember(price, "date")));
  // An account with no dates and no investment value now gets no point for today either, so its
  // series stays empty.
  if (!dates.empty() || investments.accountNow(id, today) > 0) dates.insert(std::string(today));

  ValueSeries series;
  series.startsOn = investments.earliestPricedDate(id);
  double running = json::numberMember(account, "openingBalance").value_or(0);
  // Dates and effects both run in ascending order, so one forward pass over the effects serves
  // every date.
  auto effect = effects.begin();
  for (const std::string& date : dates) {
    // Includes effects dated on the day itself. Undated effects sort first and are taken in at the
    // first date.
    while (effect != effects.end() && effect->first <= date) {
      running += effect->second;
      ++effect;
    }
    // Skipped only after the running balance has moved, so earlier activity still counts. With
    // 1000 at the start, -200 on January 3 and a series starting January 10 with 300 invested, the
    // point for January 10 is 800 + 300 = 1100.
    if (series.startsOn && date < *series.startsOn) continue;
    series.points.push_back({date, running + investments.accountOn(id, date)});
  }
  return series;
}

ChartRange chartRangeNamed(std::string_view name) {
  if (name == "1M") return ChartRange::OneMonth;
  if (name == "6M") return ChartRange::SixMonths;
  if (name == "YTD") return ChartRange::YearToDate;
  if (name == "1Y") return ChartRange::OneYear;
  return ChartRange::All;
}

std::string_view chartRangeName(ChartRange range) {
  // Indexes by the enum's value, so the names must stay in the same order as the enumerators.
  return kChartRangeNames[static_cast<int>(range)];
}

std::optional<std::string> rangeStart(ChartRange range, std::string_view today) {
  switch (range) {
  case ChartRange::OneMonth:
    return addMonthsClamped(today, -1);
  case ChartRange::SixMonths:
    return addMonthsClamped(today, -6);
  case ChartRange::YearToDate:
    // Takes the year from the first four characters: 2024-05-17 gives 2024-01-01.
    return std::string(today.substr(0, 4)) + "-01-01";
  case ChartRange::OneYear:
    return addMonthsClamped(today, -12);
  case ChartRange::All:
    break;
  }
  return std::nullopt;
}

std::vector<BalancePoint> pointsInRange(std::span<const BalancePoint> points, ChartRange range,
                                        std::string_view today) {
  const std::optional<std::string> start = rangeStart(range, today);
  // Without a start the points are copied whole.
  if (!start) return {points.begin(), points.end()};
  std::vector<BalancePoint> shown;
  // Ends up as the last point before the start, which needs the points in date order.
  const BalancePoint* earlier = nullptr;
  for (const BalancePoint& point : points) {
    if (point.date < *start) {
      earlier = &point;
      continue;
    }
    // Carries the earlier balance to the left edge of the chart. With a start of March 1 and
    // points of 50 on February 20 and 80 on March 4, the result is 50 on March 1 and 80 on March
    // 4.
    if (shown.empty() && point.date != *start && earlier) shown.push_back({*start, earlier->value});
    shown.push_back(point);
  }
  // When every point is older than the range, the last value is still shown, as a single point at
  // the start.
  if (shown.empty() && earlier) shown.push_back({*start, earlier->value});
  return shown;
}

bool spansMoreThanAYear(std::span<const BalancePoint> points) {
  if (points.size() < 2) return false;
  // Reads only the first and last points, so they must be in date order. A span of exactly twelve
  // months does not count as more than a year.
  return points.back().date > addMonthsClamped(points.front().date, 12);
}

} // namespace quorrel::accounts
