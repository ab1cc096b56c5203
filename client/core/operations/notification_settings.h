// Cleaning of the alert settings and the list of dismissed alerts.
#pragma once

#include "client/core/json.h"

namespace quorrel::operations {

inline constexpr std::size_t kMaxNotificationDismissals = 200;

// Every member present: booleans as given else their default, numbers clamped into range, whole
// where counted in days, else their default.
json::Value cleanNotifications(const json::Value& notifications, json::Allocator& allocator);

// Entries with a key, a valid `dismissedOn` date and a numeric level; the first per key; the last
// 200.
json::Value cleanNotificationDismissals(const json::Value& dismissals, json::Allocator& allocator);

} // namespace quorrel::operations
