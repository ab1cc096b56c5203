// The household's price points: one per ticker and date, kept in ticker, then date order.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/operation_context.h"

#include <string_view>

namespace quorrel::operations::accounts {

// The point of that ticker and date takes the price, or a point is added in its place. Returns it.
const json::Value& writePricePoint(OperationContext& context, std::string_view ticker,
                                   std::string_view date, double price);

} // namespace quorrel::operations::accounts
