// Device storage's schema: one table per store, created idempotently.
#include "client/core/storage/storage_schema.h"

#include "client/core/storage/sqlite_transaction.h"
#include "client/core/storage/storage_error.h"

#include <string>

namespace quorrel::storage {
namespace {

// The working document is kept member by member: each top-level member has a row, and the
// members that are lists of records keep each record in a row of its own, addressed by its list
// and a sparse position, so that one operation rewrites only the records it changed.
constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS document_presence (
  singleton INTEGER PRIMARY KEY CHECK (singleton = 1)
);
CREATE TABLE IF NOT EXISTS document_members (
  name TEXT PRIMARY KEY,
  position INTEGER NOT NULL,
  value TEXT -- JSON text; NULL for a list whose records live in document_records
);
CREATE TABLE IF NOT EXISTS document_records (
  list TEXT NOT NULL,
  position INTEGER NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (list, position)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS objects (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS local_storage (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS attachments (
  ref TEXT PRIMARY KEY,
  mime TEXT NOT NULL,
  data BLOB NOT NULL
);
)sql";

// The columns of each table, in order, as kTables makes them.
struct TableColumns {
  const char* table;
  const char* columns;
};
constexpr TableColumns kColumns[] = {
    {"document_presence", "singleton"},
    {"document_members", "name,position,value"},
    {"document_records", "list,position,value"},
    {"objects", "key,value"},
    {"local_storage", "key,value"},
    {"attachments", "ref,mime,data"},
};

} // namespace

void refuseNewerSchema(std::int64_t version) {
  throw StorageError("Device storage was written by a newer version of Quorrel (storage schema " +
                         std::to_string(version) + "); update Quorrel to open it.",
                     0);
}

SchemaState inspectSchema(SqliteConnection& connection) {
  const std::int64_t version = connection.queryInteger("PRAGMA user_version");
  if (version > kStorageSchemaVersion) return SchemaState::Newer;
  if (version == 0 && connection.queryInteger("SELECT count(*) FROM sqlite_schema") == 0)
    return SchemaState::Empty;
  if (version != kStorageSchemaVersion) return SchemaState::Foreign;
  for (const TableColumns& table : kColumns) {
    StatementUse use(connection.statement("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                          "pragma_table_info(?1) ORDER BY cid)"));
    use->bind(1, std::string_view(table.table));
    if (!use->step() || use->isNull(0) || use->text(0) != table.columns)
      return SchemaState::Foreign;
  }
  return SchemaState::Ours;
}

void prepareStorage(SqliteConnection& connection, std::chrono::milliseconds busyTimeout) {
  connection.setBusyTimeout(static_cast<int>(busyTimeout.count()));
  if (connection.queryText("PRAGMA journal_mode = WAL") != "wal")
    throw StorageError("Device storage could not switch to write-ahead logging.", 0);
  connection.execute("PRAGMA synchronous = FULL");

  // A database already at this schema needs no write, so it opens while another program writes.
  if (connection.queryInteger("PRAGMA user_version") == kStorageSchemaVersion) return;
  SqliteTransaction transaction(connection, TransactionKind::Write);
  const std::int64_t version = connection.queryInteger("PRAGMA user_version");
  if (version > kStorageSchemaVersion) refuseNewerSchema(version);
  connection.execute(kTables);
  if (version < kStorageSchemaVersion)
    connection.execute("PRAGMA user_version = " + std::to_string(kStorageSchemaVersion));
  transaction.commit();
}

} // namespace quorrel::storage
