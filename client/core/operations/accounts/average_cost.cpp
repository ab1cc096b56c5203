// Average-cost replay of a security's trades and adoption of older, unlinked trade entries.
#include "client/core/operations/accounts/average_cost.h"

#include "client/core/dates.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/holding_records.h"
#include "client/core/operations/accounts/trade_entries.h"
#include "client/core/operations/number_text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorrel::operations {
namespace {

using namespace accounts;

// Rebuilds a security's share count and cost basis from its trade entries, where a "payment" is a
// buy and an "income" is a sale. replayTrades starts at the stored baseline, applies the linked
// trades in date order and rewrites the amounts, gains and notes that follow from them. The
// baseline is the part of the position those trades do not explain, which setBaselineFromPosition
// finds by subtraction. Older entries without a link are adopted by reading their notes, and this
// has to happen before the baseline is set. Changed trades and holdings are reported through
// `touched`.
double numberOr(const json::Value& record, std::string_view key, double fallback = 0) {
  return json::numberMember(record, key).value_or(fallback);
}

// The pointers lead into the transactions array, so they hold only while no entry is added or
// removed. Callers may edit the entries in place.
std::vector<json::Value*> tradesOf(json::Value& document, std::string_view holdingId) {
  std::vector<json::Value*> trades;
  json::Value* entries = json::arrayMember(document, "transactions");
  if (!entries) return trades;
  for (json::Value& entry : entries->GetArray())
    if (isTradeOf(entry, holdingId)) trades.push_back(&entry);
  // Order affects the result, since the average cost of a sale depends on the buys before it.
  // Trades on one day go by `createdAt`, and full ties keep their stored order.
  std::stable_sort(
      trades.begin(), trades.end(), [](const json::Value* left, const json::Value* right) {
        const std::string_view leftDate = json::stringMember(*left, "date");
        const std::string_view rightDate = json::stringMember(*right, "date");
        if (leftDate != rightDate) return leftDate < rightDate;
        return json::stringMember(*left, "createdAt") < json::stringMember(*right, "createdAt");
      });
  return trades;
}

// The cost a sale took out of the position, as recorded on the entry.
double recordedCostSold(const json::Value& sale) {
  const std::optional<double> stated = json::numberMember(sale, "tradeCostBasisSold");
  if (stated && *stated >= 0) return *stated;
  // An entry without a usable stated cost gives it back from its gain: an amount of 1200 with a
  // gain of 200 means 1000 was sold.
  return numberOr(sale, "amount") - numberOr(sale, "realizedGain");
}

void describe(json::Value& entry, std::string_view payee, std::string note,
              json::Allocator& allocator) {
  json::setMember(entry, "payee", payee, allocator);
  json::setMember(entry, "note", note, allocator);
}

} // namespace

void replayTrades(json::Value& document, json::Value& holding, json::Allocator& allocator,
                  storage::TouchedRecords& touched) {
  // Copied because the holding is modified during the loop, and a view into it could go stale.
  const std::string ticker(json::stringMember(holding, "ticker"));
  // A missing baseline counts as zero, so shares held before the first linked trade would be lost.
  // Set the baseline before replaying such a holding.
  double shares = numberOr(holding, "baselineShares");
  double cost = numberOr(holding, "baselineCostBasis");
  for (json::Value* trade : tradesOf(document, json::stringMember(holding, "id"))) {
    const std::string_view type = json::stringMember(*trade, "type");
    const double traded = numberOr(*trade, "tradeShares");
    const double price = numberOr(*trade, "tradePricePerShare");
    const double fee = numberOr(*trade, "tradeFee");
    const std::string count = jsNumberToString(traded);
    if (type == "income") {
      // Selling 4 of 10 shares that cost 1000 takes out 4 / 10 * 1000 = 400. At a price of 120 and
      // a fee of 5, proceeds are 475 and the gain is 75, leaving 6 shares at a cost of 600. With
      // no shares held, the cost is 0 and the division is avoided.
      const double averageCost = shares > kNoShares ? traded / shares * cost : 0;
      const std::optional<double> stated = json::numberMember(*trade, "tradeCostBasisSold");
      // A cost stated on the sale wins over the average, unless it is negative.
      const double costSold = stated && *stated >= 0 ? *stated : averageCost;
      const double proceeds = std::max(0.0, traded * price - fee);
      const double gain = proceeds - costSold;
      shares = std::max(0.0, shares - traded);
      // Once the position is sold out, the cost is cleared outright, so no remainder carries over
      // into the next buy.
      cost = shares <= kNoShares ? 0 : std::max(0.0, cost - costSold);
      json::setMember(*trade, "amount", proceeds, allocator);
      json::setMember(*trade, "realizedGain", gain, allocator);
      describe(*trade, "Sold " + ticker,
               "Sold " + count + " " + ticker + " · cost basis " + jsToFixed(costSold, 2) +
                   " · realized " + (gain >= 0 ? "+" : "") + jsToFixed(gain, 2),
               allocator);
    } else if (type == "payment") {
      // The fee becomes part of the cost: 10 shares at 100 with a fee of 5 add 1005, or 100.5 a
      // share.
      const double total = traded * price + fee;
      shares += traded;
      cost += total;
      json::setMember(*trade, "amount", total, allocator);
      // A buy realizes nothing, so a gain still on the entry would be stale.
      json::removeMember(*trade, "realizedGain");
      describe(*trade, "Bought " + ticker,
               "Bought " + count + " " + ticker + " for " + jsToFixed(total, 2), allocator);
    } else {
      // Other types move no shares, so they also get no share point and are not reported as
      // touched.
      continue;
    }
    // Read only after the trade has been rewritten, since adding members can move the storage a
    // view points into.
    const std::string_view date = json::stringMember(*trade, "date");
    // Records the running count after this trade. A trade without a valid date still counts
    // towards the totals.
    if (isValidDate(date)) setSharePointOn(holding, date, shares, allocator);
    touched.record("transactions", *trade);
  }
  // A remainder at or below the threshold is treated as a closed position, which also makes the
  // holding inactive below.
  if (shares <= kNoShares) shares = cost = 0;
  json::setMember(holding, "shares", shares, allocator);
  json::setMember(holding, "costBasis", cost, allocator);
  json::setMemberBool(holding, "active", shares > kNoShares, allocator);
  touched.record("holdings", holding);
}

// For 10 shares costing 1000 with one linked buy of 4 for 450, the baseline becomes 6 shares
// costing 550, and a replay adds up to the same position again.
void setBaselineFromPosition(const json::Value& document, json::Value& holding,
                             json::Allocator& allocator) {
  double netShares = 0;
  double netCost = 0;
  // The const_cast only serves the signature of tradesOf; the trades are just read here.
  for (json::Value* trade :
       tradesOf(const_cast<json::Value&>(document), json::stringMember(holding, "id"))) {
    const std::string_view type = json::stringMember(*trade, "type");
    const double traded = numberOr(*trade, "tradeShares");
    if (type == "payment") {
      netShares += traded;
      netCost += numberOr(*trade, "amount");
    } else if (type == "income") {
      netShares -= traded;
      netCost -= recordedCostSold(*trade);
    }
  }
  // Stops at zero when the trades exceed the position: 3 shares held against a net 5 bought gives
  // a baseline of 0, and a replay then ends at 5.
  json::setMember(holding, "baselineShares", std::max(0.0, numberOr(holding, "shares") - netShares),
                  allocator);
  json::setMember(holding, "baselineCostBasis",
                  std::max(0.0, numberOr(holding, "costBasis") - netCost), allocator);
}

bool adoptLegacyTrades(json::Value& document, json::Value& holding, json::Allocator& allocator,
                       storage::TouchedRecords& touched) {
  // A stored baseline marks the holding as already adopted, even when it is 0, so repeated calls
  // change nothing.
  if (!isSecurity(holding) || json::numberMember(holding, "baselineShares")) return false;
  const std::string_view holdingId = json::stringMember(holding, "id");
  const std::string_view accountId = json::stringMember(holding, "accountId");
  const std::string ticker = jsUpperCase(json::stringMember(holding, "ticker"));
  if (json::Value* entries = json::arrayMember(document, "transactions")) {
    for (json::Value& entry : entries->GetArray()) {
      // An existing link is left alone, whichever holding it names.
      if (!json::stringMember(entry, "tradeHoldingId").empty()) continue;
      if (json::stringMember(entry, "accountId") != accountId) continue;
      const std::string_view type = json::stringMember(entry, "type");
      if (type != "income" && type != "payment") continue;
      // Either sign of a trade is enough: the investment category or a realized gain.
      if (json::stringMember(entry, "category") != "investment" &&
          !json::numberMember(entry, "realizedGain"))
        continue;
      const std::optional<TradeNote> note = readTradeNote(json::stringMember(entry, "note"));
      if (!note || note->ticker != ticker) continue;
      json::setMember(entry, "tradeHoldingId", holdingId, allocator);
      json::setMember(entry, "tradeShares", note->shares, allocator);
      json::setMember(entry, "tradeFee", 0.0, allocator);
      // With the fee set to 0, this price makes a replay return the original amount: 450 for 4
      // shares gives 112.5 each, and 4 * 112.5 is 450 again.
      json::setMember(entry, "tradePricePerShare", numberOr(entry, "amount") / note->shares,
                      allocator);
      touched.record("transactions", entry);
    }
  }
  // Must follow the loop, because only entries linked by then are subtracted from the position. It
  // runs even when nothing matched, so the result is true then too.
  setBaselineFromPosition(document, holding, allocator);
  touched.record("holdings", holding);
  return true;
}

// Holdings that already have a baseline are passed over, so this can run again on the same
// document.
void adoptLegacyTradesEverywhere(json::Value& document, json::Allocator& allocator,
                                 storage::TouchedRecords& touched) {
  json::Value* holdings = json::arrayMember(document, "holdings");
  if (!holdings) return;
  for (json::Value& holding : holdings->GetArray())
    adoptLegacyTrades(document, holding, allocator, touched);
}

} // namespace quorrel::operations
