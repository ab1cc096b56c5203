// The tables of device storage and the settings every connection runs with.
#pragma once

#include "client/core/storage/sqlite_connection.h"

#include <chrono>
#include <cstdint>

namespace quorrel::storage {

// The schema version kept in PRAGMA user_version.
inline constexpr int kStorageSchemaVersion = 1;

// How long a statement waits for a lock held by another program before failing busy.
inline constexpr std::chrono::milliseconds kDefaultBusyTimeout{3000};

// Sets the busy timeout, write-ahead logging and full synchronisation, then creates the tables
// when missing. Safe to run on every open, also by two programs at once. A database of a newer
// schema is refused with StorageError rather than written in a form it does not expect.
void prepareStorage(SqliteConnection& connection, std::chrono::milliseconds busyTimeout);

enum class SchemaState {
  Empty,   // a database with no tables at all: nothing in it to lose
  Ours,    // every table of this schema, with its columns
  Newer,   // written by a newer version of this program
  Foreign, // anything else: tables missing, changed or not ours
};

// Reads only: what the database holds, before anything is written to it.
SchemaState inspectSchema(SqliteConnection& connection);

// The StorageError for a database written by a newer version.
[[noreturn]] void refuseNewerSchema(std::int64_t version);

} // namespace quorrel::storage
