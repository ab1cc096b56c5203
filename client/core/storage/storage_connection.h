// The one database connection of a device storage, shared by its stores: the lock that keeps two
// threads from using it at the same moment, and the queue writes take turns in.
#pragma once

#include "client/core/storage/database_opening.h"
#include "client/core/storage/sqlite_connection.h"
#include "client/core/storage/storage_error.h"
#include "client/core/storage/write_queue.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>

namespace quorrel::storage {

class StorageConnection {
public:
  // Takes over a database opened by openHouseholdFile.
  explicit StorageConnection(OpenedDatabase opened) : opened_(std::move(opened)) {}

  // Held for each use of the connection. It is re-entrant, so that code running inside a
  // transaction may use the other stores on its own thread; their writes then belong to it.
  std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(mutex_); }
  SqliteConnection& sql() { return *opened_.connection; }

  bool readOnly() const { return opened_.readOnly; }
  // Every write calls this first: a household that is read-only here refuses it with one clear
  // line (StorageError, StorageFailure::ReadOnly).
  void requireWritable() const;
  // Once the household has read back whole; see finishOpening.
  void finishOpening(std::chrono::milliseconds busyTimeout) {
    storage::finishOpening(opened_, busyTimeout);
  }

  // A turn in the write queue. Whoever needs both takes the turn before the lock.
  WriteQueue::Turn takeTurn() { return queue_.wait(); }

  // Runs `steps` as one transaction, in its turn: everything they store is committed together,
  // or nothing is. A busy database is tried once more before StorageError reaches the caller.
  void transaction(const std::function<void()>& steps);

private:
  std::recursive_mutex mutex_;
  OpenedDatabase opened_;
  WriteQueue queue_;
};

// A busy database is waited for (the busy timeout) and then tried once more before it fails.
template <typename Step> void retryOnceIfBusy(Step&& step) {
  try {
    step();
  } catch (const StorageError& error) {
    if (!error.isBusy()) throw;
    step();
  }
}

} // namespace quorrel::storage
