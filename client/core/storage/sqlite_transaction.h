// One SQLite transaction as a scope: committed explicitly, rolled back by anything else.
#pragma once

#include "client/core/storage/sqlite_connection.h"

namespace quorrel::storage {

enum class TransactionKind {
  Read,  // a consistent snapshot for several reads
  Write, // takes the write lock at once, so a busy database fails here and not half-way
};

// Inside an open transaction of the same connection it becomes a savepoint, so a step that
// needs its own all-or-nothing (the replica's three slots) still has it when nested.
class SqliteTransaction {
public:
  SqliteTransaction(SqliteConnection& connection, TransactionKind kind);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // Throws StorageError when the commit fails; the transaction is then rolled back.
  void commit();

private:
  void rollback() noexcept;

  SqliteConnection& connection_;
  bool nested_;
  bool open_ = true;
};

} // namespace quorrel::storage
