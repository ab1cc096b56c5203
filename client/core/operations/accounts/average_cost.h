// A security's position rebuilt from its recorded trades at average cost, and older trade entries
// taken into that record.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/touched_records.h"

namespace quorrel::operations {

// Replays the holding's trades (entries whose `tradeHoldingId` is the holding, by date, then
// `createdAt`) from its baseline: each sale takes its share of the running cost (or its stated
// `tradeCostBasisSold`) and books proceeds and realized gain; each buy adds shares and cost. The
// entries get their amounts, payees and notes, the share history a point per trade date, and the
// holding its final shares, cost basis and activity. Everything changed is marked.
void replayTrades(json::Value& document, json::Value& holding, json::Allocator& allocator,
                  storage::TouchedRecords& touched);

// The baseline (`baselineShares`, `baselineCostBasis`) that replays to the holding's present
// shares and cost basis through its linked trades, never below 0.
void setBaselineFromPosition(const json::Value& document, json::Value& holding,
                             json::Allocator& allocator);

// A security without a baseline takes the unlinked older trade entries on its account whose note
// names it ("Bought 10 AAPL …", "Sold 2 AAPL …"), then gets its baseline. False when there was
// nothing to adopt (not a security, or a baseline already set).
bool adoptLegacyTrades(json::Value& document, json::Value& holding, json::Allocator& allocator,
                       storage::TouchedRecords& touched);
// The same for every security of the document, as a loaded document is brought up to date.
void adoptLegacyTradesEverywhere(json::Value& document, json::Allocator& allocator,
                                 storage::TouchedRecords& touched);

} // namespace quorrel::operations
