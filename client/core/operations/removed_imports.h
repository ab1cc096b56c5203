// The markers of bank-feed entries that went away (`plaidRemovedImports`), so that the bank feed
// does not bring back what the user deleted.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/touched_records.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quorrel::operations {

inline constexpr std::size_t kRemovedImportsLimit = 2000;

// Appends {importKey, removedAt: now} for each key not yet marked. When the list then holds more
// than the limit, only the entries with the latest `removedAt` are kept, in their order (of
// equal times, the later entries).
void recordRemovedImports(json::Value& document, storage::TouchedRecords& touched,
                          std::span<const std::string> keys, std::string_view now,
                          json::Allocator& allocator);

} // namespace quorrel::operations
