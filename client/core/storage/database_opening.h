// Opening the household file: a new one is made whole before it takes its name, an existing one
// is looked at before anything may write to it, and one that cannot be written here opens
// read-only.
#pragma once

#include "client/core/storage/sqlite_connection.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace quorrel::storage {

enum class StorageAccess {
  Automatic, // read-only when the data directory or the household file cannot be written here
  ReadOnly,  // read-only whatever the permissions say
};

struct OpenedDatabase {
  std::unique_ptr<SqliteConnection> connection;
  bool readOnly = false;
  // The file was there before: its rows are still to be read back before anything writes.
  bool existing = false;
};

// Opens `file`, creating a new household when no file is there (never in a read-only directory).
// An existing file must be a whole SQLite database of this program's schema: an empty, truncated
// or foreign file is refused as damaged, with no byte of it or of its write-ahead log changed and
// no -wal or -shm left beside it that was not there before (only the shared-memory index of a log
// a crash left behind is rebuilt); until finishOpening the connection does not fold such a log
// into the file. New files are private to the user (mode 0600), whatever the umask. Where the
// file or its directory cannot be written here, or `access` says so, the connection only reads.
// Throws StorageError.
OpenedDatabase openHouseholdFile(const std::filesystem::path& file, StorageAccess access,
                                 std::chrono::milliseconds busyTimeout);

// Once the household has read back whole: the usual settings of a connection that writes.
void finishOpening(OpenedDatabase& opened, std::chrono::milliseconds busyTimeout);

} // namespace quorrel::storage
