// Thinning old market history: price points and share counts that add nothing a chart or a
// valuation needs, so the household stays small.
#pragma once

#include "client/core/operations/operation_context.h"

namespace quorrel::operations {

// Before today minus 24 months, each ticker keeps its earliest price point and the last point of
// each month. A security's share point goes when it repeats the previously kept count (within
// 10^−9) on a day without a trade of that holding. Result `pricesRemoved`, `sharesRemoved` and
// `bytesFreed` (each removed item's JSON length plus one).
void thinMarketHistory(OperationContext& context);

} // namespace quorrel::operations
