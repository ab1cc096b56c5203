// Opening device storage's connection, and transactions that span its stores.
#include "client/core/storage/storage_connection.h"

#include "client/core/storage/sqlite_transaction.h"
#include "client/core/storage/storage_refusals.h"

#include <optional>

namespace quorrel::storage {

// Refuses writes on a read-only household and runs grouped steps under the queue turn, the lock
// and one write transaction.
void StorageConnection::requireWritable() const {
  if (opened_.readOnly) throw readOnlyHousehold(opened_.connection->file().parent_path());
}

void StorageConnection::transaction(const std::function<void()>& steps) {
  requireWritable();
  WriteQueue::Turn turn = takeTurn();
  auto held = lock();
  std::optional<SqliteTransaction> transaction;
  // Only the BEGIN is retried, so the steps run at most once. If they throw, the transaction rolls
  // back before the lock is released.
  retryOnceIfBusy([&] {
    transaction.reset();
    transaction.emplace(sql(), TransactionKind::Write);
  });
  steps();
  transaction->commit();
}

} // namespace quorrel::storage
