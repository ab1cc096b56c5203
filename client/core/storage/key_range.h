// Prefix look-ups as key ranges: every key that starts with a prefix lies in [prefix, end), so
// the look-up uses the key's index and no pattern matching.
#pragma once

#include "client/core/storage/sqlite_connection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::storage {

// The smallest text greater than every text that starts with `prefix`, byte-wise (as SQLite's
// BINARY collation compares). Nothing when no such bound exists: an empty prefix, or one of only
// 0xFF bytes.
std::optional<std::string> prefixEnd(std::string_view prefix);

// The keys of `table` that start with `prefix`, in byte order. `table` and `column` are the
// store's own names, never outside input; the prefix is bound.
std::vector<std::string> keysWithPrefix(SqliteConnection& sql, std::string_view table,
                                        std::string_view column, std::string_view prefix);

} // namespace quorrel::storage
