// Transactions and savepoints over one connection.
#include "client/core/storage/sqlite_transaction.h"

#include <sqlite3.h>

namespace quorrel::storage {

// Opens a real transaction, or a savepoint when the connection is already in one, and undoes it on
// destruction unless commit succeeded. Only the outermost scope reports its end to the
// connection's listener.
SqliteTransaction::SqliteTransaction(SqliteConnection& connection, TransactionKind kind)
    : connection_(connection), nested_(connection.inTransaction()) {
  if (nested_)
    connection_.execute("SAVEPOINT nested");
  else
    connection_.execute(kind == TransactionKind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
}

SqliteTransaction::~SqliteTransaction() {
  if (open_) rollback();
}

void SqliteTransaction::commit() {
  try {
    connection_.execute(nested_ ? "RELEASE nested" : "COMMIT");
  } catch (...) {
    rollback();
    throw;
  }
  // Cleared before the listener runs, so the destructor will not roll back committed work.
  open_ = false;
  if (!nested_) connection_.transactionEnded(true);
}

void SqliteTransaction::rollback() noexcept {
  open_ = false;
  sqlite3* handle = connection_.handle();
  if (nested_) {
    // ROLLBACK TO undoes the changes but leaves the savepoint on the stack; RELEASE removes it.
    sqlite3_exec(handle, "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
  } else if (sqlite3_get_autocommit(handle) == 0) {
    // SQLite may already have rolled back by itself after some errors.
    sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (!nested_) connection_.transactionEnded(false);
}

} // namespace quorrel::storage
