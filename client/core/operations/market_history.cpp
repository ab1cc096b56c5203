// Thinning price and share history.
#include "client/core/operations/market_history.h"

#include "client/core/dates.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorrel::operations {
namespace {

// Removes old price points and repeated share counts from the document and reports how much went.
// Both passes work in two stages: they first decide by position what to drop, while the list is
// unchanged, and then erase from the back so that the positions still to be visited stay right.
// Thinned gathers the totals of each pass, and thinMarketHistory adds them up and records in the
// settings how far the thinning has reached. Only the price pass depends on the cutoff; share
// points are judged at any age.
constexpr int kMonthsKept = 24;
constexpr double kSameShares = 1e-9;

struct Thinned {
  std::size_t removed = 0;
  double bytes = 0;

  // Must be called before the item is erased, as it measures the item's JSON text. The length is
  // in UTF-16 units, so an item of 40 units adds 41.
  void count(const json::Value& item) {
    ++removed;
    bytes += static_cast<double>(utf16Length(json::stringify(item))) + 1;
  }
};

// The positions of the points to drop: old points that are neither their ticker's earliest nor
// the last of their month.
std::vector<bool> oldPricesToDrop(const json::Value& points, std::string_view cutoff) {
  struct Ticker {
    json::SizeType earliest = 0;
    bool any = false;
    std::unordered_map<std::string, json::SizeType> lastOfMonth;
  };
  // The keys are views into the points' own strings, so the list must not change while this map is
  // in use.
  std::unordered_map<std::string_view, Ticker> tickers;
  for (json::SizeType index = 0; index < points.Size(); ++index) {
    const std::string_view date = json::stringMember(points[index], "date");
    if (!isValidDate(date) || !(date < cutoff)) continue;
    Ticker& ticker = tickers[json::stringMember(points[index], "ticker")];
    // The `any` flag tells a ticker not seen before from one whose earliest point really is at
    // index 0. Of several points on the earliest date, the first in the list stays.
    if (!ticker.any || date < json::stringMember(points[ticker.earliest], "date"))
      ticker.earliest = index;
    ticker.any = true;
    auto [last, added] = ticker.lastOfMonth.emplace(monthOf(date), index);
    // The list need not be sorted by date. On equal dates the later position wins, so one point
    // per month is left.
    if (!added && !(date < json::stringMember(points[last->second], "date"))) last->second = index;
  }
  std::vector<bool> drop(points.Size(), false);
  for (json::SizeType index = 0; index < points.Size(); ++index) {
    const std::string_view date = json::stringMember(points[index], "date");
    if (!isValidDate(date) || !(date < cutoff)) continue;
    const Ticker& ticker = tickers[json::stringMember(points[index], "ticker")];
    // The filter above must match the first pass, or `at` would throw for a month that was never
    // entered. With a cutoff of 2024-03-15 and points on 01-05, 01-20, 02-03 and 02-10 of that
    // year, only 02-03 is dropped: 01-05 is the earliest and the other two end their months.
    drop[index] = index != ticker.earliest && ticker.lastOfMonth.at(monthOf(date)) != index;
  }
  return drop;
}

Thinned thinPrices(OperationContext& context, std::string_view cutoff) {
  Thinned thinned;
  json::Value* points = json::arrayMember(context.document, "priceHistory");
  if (!points) return thinned;
  const std::vector<bool> drop = oldPricesToDrop(*points, cutoff);
  for (json::SizeType index = points->Size(); index-- > 0;) {
    if (!drop[index]) continue;
    thinned.count((*points)[index]);
    // Marked while the point still exists, because its identity is read from the record.
    markRecord(context, "priceHistory", (*points)[index]);
    points->Erase(points->Begin() + index);
  }
  return thinned;
}

// The dates of each holding's trades.
std::unordered_map<std::string, std::unordered_set<std::string>>
tradeDates(const json::Value& document) {
  std::unordered_map<std::string, std::unordered_set<std::string>> dates;
  for (const json::Value& entry : listOf(document, "transactions").GetArray()) {
    const std::string_view holding = json::stringMember(entry, "tradeHoldingId");
    if (!holding.empty()) dates[std::string(holding)].emplace(json::stringMember(entry, "date"));
  }
  return dates;
}

Thinned thinShares(OperationContext& context) {
  Thinned thinned;
  json::Value* holdings = json::arrayMember(context.document, "holdings");
  if (!holdings) return thinned;
  const auto trades = tradeDates(context.document);
  // Stands in for holdings without trades and is declared outside the loop because `traded` refers
  // to it.
  const std::unordered_set<std::string> noTrades;
  for (json::Value& holding : holdings->GetArray()) {
    if (json::stringMember(holding, "kind") != "security") continue;
    json::Value* history = json::arrayMember(holding, "shareHistory");
    if (!history || history->Size() < 2) continue;
    const auto found = trades.find(std::string(json::stringMember(holding, "id")));
    const auto& traded = found == trades.end() ? noTrades : found->second;
    std::optional<double> kept;
    std::vector<bool> drop(history->Size(), false);
    for (json::SizeType index = 0; index < history->Size(); ++index) {
      const json::Value& point = (*history)[index];
      const std::optional<double> shares = json::numberMember(point, "shares");
      // Compares with the last kept count, not with the neighbour, so tiny differences cannot add
      // up unseen. On days without trades, counts of 10, 10, 12, 12 and 10 keep the first, third
      // and fifth points.
      const bool repeats = index > 0 && kept && shares && std::fabs(*shares - *kept) <= kSameShares;
      if (repeats && !traded.contains(std::string(json::stringMember(point, "date")))) {
        drop[index] = true;
        continue;
      }
      // A point without a share count is kept and empties `kept`, so the point after it stays too.
      kept = shares;
    }
    bool changed = false;
    for (json::SizeType index = history->Size(); index-- > 0;) {
      if (!drop[index]) continue;
      thinned.count((*history)[index]);
      history->Erase(history->Begin() + index);
      changed = true;
    }
    if (changed) markRecord(context, "holdings", holding);
  }
  return thinned;
}

} // namespace

void thinMarketHistory(OperationContext& context) {
  const std::string cutoff = addMonthsClamped(localToday(), -kMonthsKept);
  const Thinned prices = thinPrices(context, cutoff);
  const Thinned shares = thinShares(context);
  if (prices.removed + shares.removed > 0) {
    json::Value& settings = writableSettings(context);
    const json::Value* thinnedBefore = json::member(settings, "marketHistoryThinnedBefore");
    // The stored date only moves forward: with 2024-03-15 stored, a cutoff of 2024-03-01 leaves it
    // alone. The dates compare as text, and a value that is not a string is replaced.
    if (!thinnedBefore || !thinnedBefore->IsString() || json::asStringView(*thinnedBefore) < cutoff)
      json::setMember(settings, "marketHistoryThinnedBefore", cutoff, context.allocator());
  }
  setResultNumber(context, "pricesRemoved", static_cast<double>(prices.removed));
  setResultNumber(context, "sharesRemoved", static_cast<double>(shares.removed));
  setResultNumber(context, "bytesFreed", prices.bytes + shares.bytes);
}

} // namespace quorrel::operations
