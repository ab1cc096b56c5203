// Building the rate timeline from the household's records, and reading a rate at a date.
#include "client/home/display/rate_timeline.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace quorrel::display {
namespace {

// Gathers the exchange rates that transfers and transactions imply into one point per date, and
// looks rates up by date. build derives a rate from each record, with 0 meaning none; observe
// drops unusable rates and decides which record wins a date. The map keyed by date also leaves the
// points sorted, which the binary search in rateAt depends on.
struct Observation {
  double rate = 0;
  std::string createdAt;
};

using Observations = std::map<std::string, Observation, std::less<>>;

// A missing, negative or non-finite number becomes 0, so callers can use the result as a condition
// and divide by it once it passes.
double positive(const json::Value& record, std::string_view key) {
  const double number = json::numberMember(record, key).value_or(0);
  return number > 0 && std::isfinite(number) ? number : 0;
}

void observe(Observations& observations, const json::Value& record, double rate) {
  // Checked again here because an inverse or a ratio of valid numbers can still overflow to
  // infinity or underflow to 0.
  if (!(rate > 0) || !std::isfinite(rate)) return;
  const std::string_view date = json::stringMember(record, "date");
  if (!isValidDate(date)) return;
  std::string createdAt(json::stringMember(record, "createdAt"));
  auto found = observations.find(date);
  // createdAt is compared as text, so an empty one loses to any non-empty one, whichever record is
  // seen first.
  if (found == observations.end())
    observations.emplace(std::string(date), Observation{rate, std::move(createdAt)});
  else if (createdAt >= found->second.createdAt)
    found->second = Observation{rate, std::move(createdAt)};
}

double transferRate(const json::Value& transfer, const HouseholdCurrencies& currencies) {
  const std::string_view from = json::stringMember(transfer, "currency");
  const std::string_view to = json::stringMember(transfer, "toCurrency");
  const bool toHome = from == currencies.foreign && to == currencies.home;
  // A transfer's own rate is source units per destination unit: from the foreign currency to
  // home that is foreign per home, so the timeline takes its inverse.
  if (const double own = positive(transfer, "rate")) return toHome ? 1 / own : own;
  const double amount = positive(transfer, "amount");
  const double received = positive(transfer, "toAmount");
  if (!amount || !received) return 0;
  // Both directions give home units per foreign unit. With home USD and foreign EUR, 110 USD sent
  // and 100 EUR received give 110 / 100 = 1.1; 100 EUR sent and 110 USD received give 1.1 as well.
  if (from == currencies.home && to == currencies.foreign) return amount / received;
  if (toHome) return received / amount;
  return 0;
}

double transactionRate(const json::Value& transaction, const HouseholdCurrencies& currencies) {
  if (const double own = positive(transaction, "rate")) return own;
  const double amount = positive(transaction, "amount");
  const double foreignAmount = positive(transaction, "foreignAmount");
  if (!amount || !foreignAmount) return 0;
  // Here `amount` is itself in foreign units, so the quotient below would not be home units per
  // foreign unit.
  if (json::stringMember(transaction, "currency") == currencies.foreign) return 0;
  return amount / foreignAmount;
}

} // namespace

RateTimeline RateTimeline::build(const HouseholdMoney& household,
                                 const HouseholdCurrencies& currencies) {
  RateTimeline timeline;
  if (currencies.foreign.empty()) return timeline;
  Observations observations;
  if (household.transfers.IsArray())
    for (const json::Value& transfer : household.transfers.GetArray())
      observe(observations, transfer, transferRate(transfer, currencies));
  if (household.transactions.IsArray())
    for (const json::Value& transaction : household.transactions.GetArray())
      observe(observations, transaction, transactionRate(transaction, currencies));
  timeline.points_.reserve(observations.size());
  for (auto& [date, observation] : observations)
    timeline.points_.push_back({date, observation.rate});
  return timeline;
}

double RateTimeline::rateAt(std::string_view date, double fallback) const {
  if (points_.empty()) return fallback;
  // Finds the first point after `date`; the one before it is the last on or before. With points on
  // the 5th and the 20th, the 12th stops at the 20th and steps back to the 5th. Dates in
  // YYYY-MM-DD form sort as text in calendar order.
  auto after = std::upper_bound(
      points_.begin(), points_.end(), date,
      [](std::string_view key, const RatePoint& point) { return key < point.date; });
  return after == points_.begin() ? points_.front().rate : std::prev(after)->rate;
}

} // namespace quorrel::display
