// The household's exchange-rate timeline: the rates its own records observed, one per date.
#pragma once

#include "client/home/display/household_currencies.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::display {

struct RatePoint {
  std::string date; // YYYY-MM-DD
  double rate = 0;  // home-currency units per unit of the foreign currency, above 0
};

class RateTimeline {
public:
  // The empty timeline.
  RateTimeline() = default;

  // Empty without a foreign currency. A transfer gives its own `rate` (inverted from the foreign
  // currency to home, where it is foreign units per home unit), or the ratio of its two
  // amounts when it moves money between home and the foreign currency; a transaction gives its
  // own `rate`, or amount / foreignAmount when it is not itself in the foreign currency. On each
  // date the record with the latest `createdAt` wins, a later record winning a tie (transactions
  // come after transfers). Records without a valid date or a rate above 0 give nothing.
  static RateTimeline build(const HouseholdMoney& household, const HouseholdCurrencies& currencies);

  // Ascending by date.
  std::span<const RatePoint> points() const { return points_; }
  bool empty() const { return points_.empty(); }

  // The rate of the last point on or before `date`, the first point's rate for dates before it,
  // and `fallback` when the timeline is empty.
  double rateAt(std::string_view date, double fallback) const;
  double latestRate(double fallback) const { return rateAt("9999-12-31", fallback); }

private:
  std::vector<RatePoint> points_;
};

} // namespace quorrel::display
