// Reading and editing holdings: kind, activity, the holding behind an operation, share history.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/operation_context.h"

#include <string_view>

namespace quorrel::operations::accounts {

// A share count at most this small is no position at all.
inline constexpr double kNoShares = 1e-9;

bool isSecurity(const json::Value& holding);

// The holding named by the payload's `id` ("Missing holding id."); when it is gone, `missing` is
// raised as a ValidationError where the page names it, else as a plain failure.
enum class MissingHolding { Named, Unnamed };
json::Value& holdingOfPayload(OperationContext& context, MissingHolding missing);

// The holding's share point of `date` takes `shares` (added when absent); the history stays
// sorted and keeps the latest 600 points.
void setSharePointOn(json::Value& holding, std::string_view date, double shares,
                     json::Allocator& allocator);
// Removes the share point of `date`; false when there was none.
bool removeSharePointOn(json::Value& holding, std::string_view date);

} // namespace quorrel::operations::accounts
