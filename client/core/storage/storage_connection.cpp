// Opening device storage's connection, and transactions that span its stores.
#include "client/core/storage/storage_connection.h"

#include "client/core/storage/sqlite_transaction.h"
#include "client/core/storage/storage_schema.h"

#include <optional>

namespace quorrel::storage {

StorageConnection::StorageConnection(const std::filesystem::path& file,
                                     std::chrono::milliseconds busyTimeout)
    : sql_(file) {
  prepareStorage(sql_, busyTimeout);
}

void StorageConnection::transaction(const std::function<void()>& steps) {
  WriteQueue::Turn turn = takeTurn();
  auto held = lock();
  std::optional<SqliteTransaction> transaction;
  retryOnceIfBusy([&] {
    transaction.reset();
    transaction.emplace(sql_, TransactionKind::Write);
  });
  steps();
  transaction->commit();
}

} // namespace quorrel::storage
