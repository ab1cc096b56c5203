// Device storage: everything the client keeps on this computer between runs, in one SQLite
// database under the data directory.
#pragma once

#include "client/core/storage/attachment_store.h"
#include "client/core/storage/database_opening.h"
#include "client/core/storage/document_store.h"
#include "client/core/storage/key_value_store.h"
#include "client/core/storage/local_storage.h"
#include "client/core/storage/replica.h"
#include "client/core/storage/storage_connection.h"
#include "client/core/storage/storage_schema.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

namespace quorrel::storage {

struct StorageOptions {
  // How long a request waits for a database locked by another program before it fails.
  std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout;
  // Read-only where the data directory or the household file cannot be written, or always.
  StorageAccess access = StorageAccess::Automatic;
};

// Opens the database once and hands out its stores, which share that one connection. Safe to
// use from several threads; the client uses it from its one thread. Another program (the command
// line) may use the same data directory at the same time: each side sees the other's committed
// writes, and a write never stores over newer data it has not read.
class DeviceStorage {
public:
  static constexpr std::string_view kDatabaseFileName = "quorrel.sqlite3";

  // Creates the data directory when missing, makes it private to the user (see
  // prepareDataDirectory), and opens the household in it, or starts a new one when there is no
  // household file. An existing file is read back whole before anything writes to it: one that
  // is empty, cut short, not a database of ours, or has a row that does not read back is refused
  // (StorageError, isDamaged()) and left exactly as it was. Where the directory or the file
  // cannot be written the household opens read-only: reads work and every write is refused
  // (StorageError, isReadOnly()). Throws StorageError, or std::filesystem_error for the
  // directory.
  explicit DeviceStorage(const std::filesystem::path& dataDirectory, StorageOptions options = {});

  DocumentStore& documents() { return documents_; }
  KeyValueStore& objects() { return objects_; }
  LocalStorage& localStorage() { return localStorage_; }
  AttachmentStore& attachments() { return attachments_; }
  Replica replica() { return createReplica(objects_); }

  // Runs `steps`, calls of these stores, as one transaction: all of it is stored, or none.
  void transaction(const std::function<void()>& steps) { connection_.transaction(steps); }

  const std::filesystem::path& databaseFile() const { return databaseFile_; }
  bool readOnly() const { return connection_.readOnly(); }

private:
  std::filesystem::path databaseFile_;
  StorageConnection connection_;
  DocumentStore documents_;
  KeyValueStore objects_;
  LocalStorage localStorage_;
  AttachmentStore attachments_;
};

} // namespace quorrel::storage
