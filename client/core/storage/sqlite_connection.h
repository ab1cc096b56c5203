// A thin RAII layer over one SQLite connection: prepared statements with bound parameters,
// cached by their text, and failures as StorageError.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace quorrel::storage {

class SqliteStatement {
public:
  SqliteStatement(sqlite3* connection, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters are numbered from 1. Texts and blobs are copied by SQLite.
  SqliteStatement& bind(int index, std::string_view text);
  SqliteStatement& bind(int index, std::int64_t number);
  SqliteStatement& bindBlob(int index, std::span<const std::uint8_t> bytes);
  SqliteStatement& bindNull(int index);

  // Advances to the next row; false when there is none. Throws StorageError.
  bool step();
  // Runs a statement that returns no rows, then resets it.
  void run();
  // Clears the bindings and rewinds, so the statement can run again.
  void reset();

  // Columns are numbered from 0; a text column's view lives until the next step or reset.
  bool isNull(int column) const;
  std::string_view text(int column) const;
  std::int64_t integer(int column) const;
  std::span<const std::uint8_t> blob(int column) const;

private:
  sqlite3* connection_;
  sqlite3_stmt* statement_ = nullptr;
};

// Resets a cached statement when the scope that used it ends, even by an exception.
class StatementUse {
public:
  explicit StatementUse(SqliteStatement& statement) : statement_(statement) {}
  ~StatementUse() { statement_.reset(); }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  SqliteStatement* operator->() { return &statement_; }
  SqliteStatement& operator*() { return statement_; }

private:
  SqliteStatement& statement_;
};

// How a connection opens its file.
enum class OpenMode {
  Create,    // read and write, creating the file when missing
  ReadWrite, // read and write an existing file; a missing one fails
  ReadOnly,  // read an existing file, never write it; its -wal and -shm must exist or be makeable
  // Read an existing file that nothing else writes: no -wal, -shm or lock is used or made.
  ReadOnlyImmutable,
};

class SqliteConnection {
public:
  // Opens the database file. Throws StorageError.
  explicit SqliteConnection(const std::filesystem::path& file, OpenMode mode = OpenMode::Create);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Runs SQL without parameters (schema and pragmas only).
  void execute(std::string_view sql);
  // The statement for this SQL text, prepared once per connection; wrap its use in StatementUse.
  SqliteStatement& statement(std::string_view sql);
  // The first column of the first row of a parameterless query, as an integer.
  std::int64_t queryInteger(std::string_view sql);
  std::string queryText(std::string_view sql);

  // How long a statement waits for a lock held by another connection before failing busy.
  void setBusyTimeout(int milliseconds);
  bool inTransaction() const;
  // While set, closing the last connection does not fold the write-ahead log into the file.
  void setCheckpointOnClose(bool checkpoint);
  // Rows changed by the last INSERT, UPDATE or DELETE.
  std::int64_t changes() const;
  sqlite3* handle() const { return connection_; }
  const std::filesystem::path& file() const { return file_; }

  // Told whenever an outermost transaction ends, committed or rolled back.
  void setTransactionListener(std::function<void(bool committed)> listener);
  void transactionEnded(bool committed);

private:
  std::filesystem::path file_;
  sqlite3* connection_ = nullptr;
  std::function<void(bool committed)> transactionListener_;
  std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> statements_;
};

// Throws StorageError for a failed SQLite call, naming what was being done.
[[noreturn]] void throwSqliteError(sqlite3* connection, int resultCode, std::string_view action);

} // namespace quorrel::storage
