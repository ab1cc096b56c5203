// Reads the working document back from its rows, with the layout the store keeps in memory.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/sqlite_connection.h"
#include "client/core/storage/stored_layout.h"

#include <optional>

namespace quorrel::storage {

struct StoredDocument {
  json::Document document; // exactly as stored: member order, unknown members and records kept
  StoredLayout layout;
};

// Nothing when no working document is stored. Rows that do not make up a document (damaged or
// edited by hand) fail with StorageError rather than loading as something else. The layout points
// at the records of the document read (see StoredRecord::object).
std::optional<StoredDocument> readStoredDocument(SqliteConnection& connection);

} // namespace quorrel::storage
