// What a payee merge or rename would do before it is confirmed.
#pragma once

#include "client/core/json.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quorrel::categories {

// The entries whose payee is exactly one of `from` and not already `to` (trimmed, as the merge
// stores it); withdrawals and ATM entries are never rewritten. 0 for a blank target.
std::size_t payeeMergeCount(const json::Value& transactions, std::span<const std::string> from,
                            std::string_view to);

} // namespace quorrel::categories
