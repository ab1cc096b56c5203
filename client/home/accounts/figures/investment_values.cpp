// Valuing holdings now and on a date, from recorded prices, share histories and snapshots.
#include "client/home/accounts/figures/investment_values.h"

#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/operation_support.h"
#include "client/home/accounts/figures/grant_vesting.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>
#include <cmath>

namespace quorrel::accounts {
namespace {

// Holdings are valued from indexes built once in the constructor: active brokerages with their
// active holdings, and dated prices, marks and snapshots. The public methods pick the brokerages,
// brokerageNow and brokerageOn choose between a stated value and the holdings, and holdingNow and
// holdingOn value one holding and convert it through home. The indexes keep views and pointers
// into the household's data, so that data must stay in place and unchanged.
bool isSecurity(const json::Value& holding) {
  return json::stringMember(holding, "kind") == "security";
}

// Cuts a timestamp to its first ten characters, so that it compares as text with plain dates such
// as 2024-03-01.
std::string_view dayOf(std::string_view timestamp) {
  return timestamp.substr(0, 10);
}

// The value of the last point on or before the date; none before the first.
std::optional<double>
latestOnOrBefore(const std::vector<std::pair<std::string_view, double>>& points,
                 std::string_view date) {
  // The points must be in ascending order. With points on the 1st and the 10th, the 9th finds the
  // later one as the first past it and steps back to the 1st; the 10th itself finds the 10th.
  const auto after = std::upper_bound(
      points.begin(), points.end(), date,
      [](std::string_view wanted, const auto& point) { return wanted < point.first; });
  if (after == points.begin()) return std::nullopt;
  return std::prev(after)->second;
}

// A stable sort keeps points of the same date in recorded order, so latestOnOrBefore returns the
// one recorded last.
void sortByDate(std::vector<std::pair<std::string_view, double>>& points) {
  std::stable_sort(points.begin(), points.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

// A grant counts only when the person asked for it, and then only its vested part.
double grantShare(const json::Value& holding, std::string_view date) {
  const json::Value* grant = json::objectMember(holding, "grant");
  // Without a grant the holding is owned outright and counts in full.
  if (!grant) return 1;
  if (!json::isTrue(*grant, "countVestedInNetWorth")) return 0;
  return vestedFraction(*grant, date);
}

// A share history, when there is one, decides alone, and its points must be in date order because
// the loop stops at the first later one. With 10 shares from January and 15 from March, February
// gives 10 and a date before January gives 0.
double sharesOn(const json::Value& security, std::string_view date) {
  const json::Value* history = json::arrayMember(security, "shareHistory");
  if (history && !history->Empty()) {
    double shares = 0;
    for (const json::Value& point : history->GetArray()) {
      if (json::stringMember(point, "date") > date) break;
      shares = json::numberMember(point, "shares").value_or(0);
    }
    return shares;
  }
  // Without a history the present share count is taken to hold from the mark date, or from the day
  // of creation when there is no mark date; before that the count is 0.
  std::string_view since = json::stringMember(security, "markDate");
  if (since.empty()) since = dayOf(json::stringMember(security, "createdAt"));
  return date >= since ? json::numberMember(security, "shares").value_or(0) : 0;
}

} // namespace

InvestmentValues::InvestmentValues(const operations::FinanceData& data,
                                   const display::CurrencyConverter& converter)
    : converter_(converter) {
  // Maps an account id to its index in brokerages_, which stays valid while the vector grows. The
  // accounts must be read before the holdings, which are attached through this map.
  std::unordered_map<std::string_view, std::size_t> brokerageOf;
  for (const json::Value& account : data.accounts().GetArray()) {
    if (!operations::isActiveRecord(account) || json::stringMember(account, "kind") != "brokerage")
      continue;
    const json::Value* stated = json::member(account, "investmentValue");
    brokerageOf.emplace(json::stringMember(account, "id"), brokerages_.size());
    brokerages_.push_back({json::stringMember(account, "id"),
                           json::stringMember(account, "currency"),
                           stated && stated->IsNumber() ? stated : nullptr,
                           {}});
  }
  for (const json::Value& holding : data.holdings().GetArray()) {
    const bool security = isSecurity(holding);
    const json::Value* history = json::arrayMember(holding, "shareHistory");
    // This runs before the active check below, so the history of an inactive security also turns
    // the snapshots off.
    if (security && history && !history->Empty()) fromSnapshots_ = false;
    const std::string_view ticker = json::stringMember(holding, "ticker");
    const std::string_view markDate = json::stringMember(holding, "markDate");
    const std::optional<double> markPrice = json::numberMember(holding, "markPrice");
    // Marks are likewise taken from inactive holdings, so a closed position can still price an
    // active one with the same ticker.
    if (security && !ticker.empty() && !markDate.empty() && markPrice && *markPrice >= 0)
      marks_[ticker].emplace_back(markDate, *markPrice);
    if (!operations::isActiveRecord(holding)) continue;
    const auto found = brokerageOf.find(json::stringMember(holding, "accountId"));
    if (found != brokerageOf.end()) brokerages_[found->second].holdings.push_back(&holding);
  }
  for (const json::Value& point : data.priceHistory().GetArray()) {
    // One recorded point is enough to leave snapshot mode, even if it has no usable price.
    fromSnapshots_ = false;
    const std::optional<double> price = json::numberMember(point, "price");
    if (price)
      prices_[json::stringMember(point, "ticker")].emplace_back(json::stringMember(point, "date"),
                                                                *price);
  }
  for (const json::Value& snapshot : data.snapshots().GetArray())
    snapshots_.emplace_back(json::stringMember(snapshot, "date"),
                            json::numberMember(snapshot, "investmentValue").value_or(0));
  // Sorting comes after all points are gathered; latestOnOrBefore and the front() in
  // earliestPricedDate both depend on it.
  for (auto& [ticker, points] : prices_)
    sortByDate(points);
  for (auto& [ticker, points] : marks_)
    sortByDate(points);
  sortByDate(snapshots_);
}

double InvestmentValues::home(double amount, std::string_view currency,
                              std::string_view date) const {
  return converter_.toHome({amount, currency, 0, date}).amount;
}

std::optional<double> InvestmentValues::priceOn(std::string_view ticker,
                                                std::string_view date) const {
  // Recorded prices go first, whatever their age. Marks are tried when the ticker has no recorded
  // price or when its first one is later than the date.
  for (const auto* table : {&prices_, &marks_}) {
    const auto found = table->find(ticker);
    if (found == table->end()) continue;
    if (const std::optional<double> price = latestOnOrBefore(found->second, date)) return price;
  }
  return std::nullopt;
}

double InvestmentValues::holdingNow(const json::Value& holding, std::string_view today) const {
  const std::string_view currency = json::stringMember(holding, "currency");
  if (!isSecurity(holding)) {
    const std::optional<double> current = json::numberMember(holding, "currentValue");
    return home(current ? *current : json::numberMember(holding, "faceValue").value_or(0), currency,
                today);
  }
  const std::optional<double> markPrice = json::numberMember(holding, "markPrice");
  // A mark price of 0 is a real price and values the holding at 0; only a missing or negative one
  // falls back to the cost basis.
  const double value = markPrice && *markPrice >= 0
                           ? *markPrice * json::numberMember(holding, "shares").value_or(0)
                           : json::numberMember(holding, "costBasis").value_or(0);
  return home(value * grantShare(holding, today), currency, today);
}

double InvestmentValues::holdingOn(const json::Value& holding, std::string_view date) const {
  const std::string_view currency = json::stringMember(holding, "currency");
  if (!isSecurity(holding)) {
    // A holding that is not a security has no dated values, so it counts at its present value from
    // the day it was created and at 0 before.
    if (date < dayOf(json::stringMember(holding, "createdAt"))) return 0;
    const std::optional<double> current = json::numberMember(holding, "currentValue");
    return home(current ? *current : json::numberMember(holding, "faceValue").value_or(0), currency,
                date);
  }
  const double held = sharesOn(holding, date);
  if (!(held > 0)) return 0;
  std::optional<double> price = priceOn(json::stringMember(holding, "ticker"), date);
  if (!price) {
    const double shares = json::numberMember(holding, "shares").value_or(0);
    // The cost per present share stands in for a price: a basis of 1000 for 10 shares gives 100,
    // so 4 shares held then count 400. Without present shares the price is 0, which avoids
    // dividing by zero.
    price = shares > 0 ? json::numberMember(holding, "costBasis").value_or(0) / shares : 0;
  }
  return home(held * *price * grantShare(holding, date), currency, date);
}

// Null means the id is not an active brokerage, which the account methods turn into 0 or no date.
const InvestmentValues::Brokerage* InvestmentValues::brokerage(std::string_view accountId) const {
  for (const Brokerage& brokerage : brokerages_)
    if (brokerage.id == accountId) return &brokerage;
  return nullptr;
}

double InvestmentValues::brokerageNow(const Brokerage& brokerage, std::string_view today) const {
  // A stated value replaces the holdings entirely, even when there are some.
  if (brokerage.statedValue)
    return home(brokerage.statedValue->GetDouble(), brokerage.currency, today);
  double total = 0;
  for (const json::Value* holding : brokerage.holdings)
    total += holdingNow(*holding, today);
  return total;
}

double InvestmentValues::brokerageOn(const Brokerage& brokerage, std::string_view date) const {
  // The order is the reverse of brokerageNow: holdings come first, since a stated value carries no
  // date. An account with both can therefore differ between now and the same day as a date.
  if (brokerage.holdings.empty())
    return brokerage.statedValue
               ? home(brokerage.statedValue->GetDouble(), brokerage.currency, date)
               : 0;
  double total = 0;
  for (const json::Value* holding : brokerage.holdings)
    total += holdingOn(*holding, date);
  return total;
}

double InvestmentValues::now(std::string_view today) const {
  double total = 0;
  for (const Brokerage& brokerage : brokerages_)
    total += brokerageNow(brokerage, today);
  return total;
}

double InvestmentValues::on(std::string_view date) const {
  // Snapshots hold one figure for the household, so only this total uses them; accountOn still
  // works from the holdings. A date before the first snapshot gives 0.
  if (fromSnapshots_) return latestOnOrBefore(snapshots_, date).value_or(0);
  double total = 0;
  for (const Brokerage& brokerage : brokerages_)
    total += brokerageOn(brokerage, date);
  return total;
}

double InvestmentValues::accountNow(std::string_view accountId, std::string_view today) const {
  const Brokerage* found = brokerage(accountId);
  return found ? brokerageNow(*found, today) : 0;
}

double InvestmentValues::accountOn(std::string_view accountId, std::string_view date) const {
  const Brokerage* found = brokerage(accountId);
  return found ? brokerageOn(*found, date) : 0;
}

std::optional<std::string> InvestmentValues::earliestPricedDate(std::string_view accountId) const {
  const Brokerage* found = brokerage(accountId);
  if (!found) return std::nullopt;
  std::optional<std::string_view> earliest;
  // Keeps the smallest date offered and passes over empty ones, which would otherwise sort before
  // any real date.
  const auto offer = [&](std::string_view date) {
    if (!date.empty() && (!earliest || date < *earliest)) earliest = date;
  };
  for (const json::Value* holding : found->holdings) {
    if (!isSecurity(*holding)) continue;
    const std::optional<double> markPrice = json::numberMember(*holding, "markPrice");
    if (markPrice && std::isfinite(*markPrice)) offer(json::stringMember(*holding, "markDate"));
    const auto prices = prices_.find(json::stringMember(*holding, "ticker"));
    // The list is ascending, so its first point is the earliest.
    if (prices != prices_.end() && !prices->second.empty()) offer(prices->second.front().first);
  }
  if (!earliest) return std::nullopt;
  // Copied into a string, so the result does not depend on the household's data.
  return std::string(*earliest);
}

} // namespace quorrel::accounts
