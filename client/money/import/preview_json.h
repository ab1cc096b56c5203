// The review as JSON, as `quorrel import preview` prints it.
#pragma once

#include "client/core/json.h"
#include "client/money/import/import_session.h"

namespace quorrel::statement {

// {format, layout, rows, unreadable, balance}: for CSV the layout names the delimiter, date
// format, decimal mark, encoding and column mapping; for OFX the encoding and the statement read.
json::Document previewJson(const ImportSession& session);

} // namespace quorrel::statement
