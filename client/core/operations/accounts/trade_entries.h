// The hidden entries that record a security's buys and sales, and how they name their holding.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::operations::accounts {

enum class TradeSide { Buy, Sale };

struct TradeTerms {
  std::string date;
  double shares = 0;
  double pricePerShare = 0;
  double fee = 0;
  std::optional<double> costBasisSold; // sales only; kept when 0 or more
};

// A new trade entry on the holding's account: a `payment` for a buy, an `income` for a sale,
// hidden in `investment`, its amount left 0 for the replay to set.
json::Value makeTradeEntry(const json::Value& holding, TradeSide side, const TradeTerms& terms,
                           json::Allocator& allocator);

bool isTradeOf(const json::Value& entry, std::string_view holdingId);

// What an older trade entry's note says: "Bought 10 AAPL for 1500.00", "Sold 2.5 msft · …".
struct TradeNote {
  double shares = 0;
  std::string ticker; // upper-cased
};
std::optional<TradeNote> readTradeNote(std::string_view note);

} // namespace quorrel::operations::accounts
