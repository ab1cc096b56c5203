// Which top-level members of the finance document are lists of records, and what identifies a
// record in each of them.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::storage {

// The lists kept record by record: the nine lists every document has, `priceHistory`,
// `scenarios`, `events` and `plaidRemovedImports`.
bool isRecordList(std::string_view member);

// The identity of a record: `id` for most lists, `date` for snapshots, ticker and date together
// for price points, `importKey` for removed-import markers. Nothing when the record has no usable
// identity (not an object, or the member is missing, empty or not a string). A price point's
// identity is the JSON text of [ticker, date], so no two pairs share one.
std::optional<std::string> recordIdentity(std::string_view list, const json::Value& record);

// The same without copying, for lists whose identity is one member; nothing for price points.
std::optional<std::string_view> simpleRecordIdentity(std::string_view list,
                                                     const json::Value& record);

} // namespace quorrel::storage
