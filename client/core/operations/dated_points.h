// Dated points inside a record ({date, …}: value history, share history, reconciliations), kept
// one per date and sorted by date.
#pragma once

#include "client/core/json.h"

#include <string_view>

namespace quorrel::operations {

// The point of `date` takes `value` under `key`, or a new point is added; the points stay sorted
// by date. Returns the point.
json::Value& setDatedPoint(json::Value& points, std::string_view date, std::string_view key,
                           double value, json::Allocator& allocator);
// Removes the point of that date; false when there was none.
bool removeDatedPoint(json::Value& points, std::string_view date);
// Sorts points by date, stably.
void sortByDate(json::Value& points);

} // namespace quorrel::operations
