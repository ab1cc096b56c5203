// The SQLite connection, its statements and its errors.
#include "client/core/storage/sqlite_connection.h"

#include "client/core/storage/storage_error.h"
#include "client/core/storage/storage_refusals.h"

#include <sqlite3.h>

namespace quorrel::storage {

// Wraps one SQLite handle so that failures surface as exceptions and prepared statements are
// reused. A statement is fetched by its SQL text, bound, stepped and read, then reset so the next
// user of that text finds it rewound and unbound. Failed prepares, binds, steps and executes go
// through throwSqliteError, which chooses the error by primary result code; a failed open builds
// its own. The primary code is the low byte of an extended one: 517 & 0xff is 5, SQLITE_BUSY.
bool StorageError::isBusy() const {
  const int primary = resultCode_ & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void throwSqliteError(sqlite3* connection, int resultCode, std::string_view action) {
  const int primary = resultCode & 0xff;
  const char* file = connection ? sqlite3_db_filename(connection, "main") : nullptr;
  // In-memory and temporary databases have no file name, so they skip the messages that name a
  // household and get the general one.
  if (file && *file) {
    // What the person can act on is said in their terms, whichever statement met it.
    if (primary == SQLITE_READONLY)
      throw readOnlyHousehold(std::filesystem::path(file).parent_path(), resultCode);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
      throw damagedHousehold(file, sqlite3_errmsg(connection), resultCode);
  }
  std::string message = "Device storage could not ";
  message += action;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    message += ": the database is locked by another program (such as the command line on the same "
               "data directory) and stayed locked.";
  } else {
    message += ": ";
    // Without a connection there is no recorded message, so the text comes from the result code
    // alone.
    message += connection ? sqlite3_errmsg(connection) : sqlite3_errstr(resultCode);
    message += '.';
  }
  throw StorageError(message, resultCode);
}

SqliteStatement::SqliteStatement(sqlite3* connection, std::string_view sql)
    : connection_(connection) {
  // The length is passed because a view need not end in a NUL. The persistent flag tells SQLite
  // that the statement will be kept for a long time.
  const int result = sqlite3_prepare_v3(connection, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (result != SQLITE_OK) throwSqliteError(connection, result, "prepare a statement");
}

SqliteStatement::~SqliteStatement() {
  // Finalising a null statement does nothing.
  sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
  // An empty view may have no data pointer, which SQLite would take for NULL.
  const int result = sqlite3_bind_text64(statement_, index, text.data() ? text.data() : "",
                                         text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (result != SQLITE_OK) throwSqliteError(connection_, result, "bind a value");
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t number) {
  const int result = sqlite3_bind_int64(statement_, index, number);
  if (result != SQLITE_OK) throwSqliteError(connection_, result, "bind a value");
  return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::span<const std::uint8_t> bytes) {
  // A zero-length blob still binds as a blob, not as NULL.
  static const std::uint8_t empty = 0;
  const int result = sqlite3_bind_blob64(statement_, index, bytes.empty() ? &empty : bytes.data(),
                                         bytes.size(), SQLITE_TRANSIENT);
  if (result != SQLITE_OK) throwSqliteError(connection_, result, "bind a value");
  return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
  const int result = sqlite3_bind_null(statement_, index);
  if (result != SQLITE_OK) throwSqliteError(connection_, result, "bind a value");
  return *this;
}

bool SqliteStatement::step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  // This call does not return, which is why no value follows it.
  throwSqliteError(connection_, result, "run a statement");
}

void SqliteStatement::run() {
  // Any rows are discarded. If a step throws, the reset below is skipped, so a cached statement
  // still needs its StatementUse.
  while (step()) {
  }
  reset();
}

void SqliteStatement::reset() {
  // The result is ignored because sqlite3_reset repeats the error of the last step, which step()
  // has already thrown. Rewinding alone would keep the old bindings, hence the second call.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

bool SqliteStatement::isNull(int column) const {
  // Ask this before reading the column as another type, since SQLite leaves the type undefined
  // after a conversion.
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::string_view SqliteStatement::text(int column) const {
  // The text is fetched before its length because fetching may convert the value, and the length
  // must be that of the converted UTF-8. NULL and empty text both come out as an empty view;
  // isNull tells them apart.
  const auto* characters = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  const int length = sqlite3_column_bytes(statement_, column);
  return characters ? std::string_view(characters, static_cast<std::size_t>(length))
                    : std::string_view();
}

std::int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::span<const std::uint8_t> SqliteStatement::blob(int column) const {
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  const int length = sqlite3_column_bytes(statement_, column);
  // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both give an
  // empty span.
  return bytes ? std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(length))
               : std::span<const std::uint8_t>();
}

namespace {

// A file URI for the path, with the characters a URI gives meaning to escaped.
std::string fileUri(const std::filesystem::path& file, std::string_view query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  // Bytes are taken as unsigned so that those from 0x80 up index kHex correctly. For example, '#'
  // is 0x23 and becomes %23, while spaces and slashes stay as they are.
  for (const unsigned char byte : file.string()) {
    if (byte == '%' || byte == '?' || byte == '#' || byte < 0x20 || byte >= 0x7F) {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    } else {
      uri += static_cast<char>(byte);
    }
  }
  uri += '?';
  uri += query;
  return uri;
}

} // namespace

SqliteConnection::SqliteConnection(const std::filesystem::path& file, OpenMode mode) : file_(file) {
  std::string name = file.string();
  int flags = SQLITE_OPEN_FULLMUTEX;
  switch (mode) {
  case OpenMode::Create:
    flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    break;
  case OpenMode::ReadWrite:
    flags |= SQLITE_OPEN_READWRITE;
    break;
  case OpenMode::ReadOnly:
    // SQLITE_OPEN_URI is needed for the query part of the name to be read as parameters.
    flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = fileUri(file, "mode=ro");
    break;
  case OpenMode::ReadOnlyImmutable:
    flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = fileUri(file, "mode=ro&immutable=1");
    break;
  }
  const int result = sqlite3_open_v2(name.c_str(), &connection_, flags, nullptr);
  if (result != SQLITE_OK) {
    // A failed open can still leave a handle. Its message is copied first, then the handle is
    // closed here, because the destructor does not run when a constructor throws.
    std::string detail = connection_ ? sqlite3_errmsg(connection_) : sqlite3_errstr(result);
    sqlite3_close_v2(connection_);
    connection_ = nullptr;
    throw StorageError("Device storage could not open " + file.string() + ": " + detail + ".",
                       result);
  }
  sqlite3_extended_result_codes(connection_, 1);
}

SqliteConnection::~SqliteConnection() {
  // Members are destroyed only after this body, so without the explicit clear the statements would
  // outlive the close call.
  statements_.clear(); // statements are finalised before their connection closes
  sqlite3_close_v2(connection_);
}

void SqliteConnection::execute(std::string_view sql) {
  // sqlite3_exec needs a NUL-terminated string, which a view does not promise.
  const std::string text(sql);
  const int result = sqlite3_exec(connection_, text.c_str(), nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) throwSqliteError(connection_, result, "run a statement");
}

// The same text gives the same object, so two overlapping uses would disturb each other's position
// and bindings. References stay valid as the cache grows because the map holds pointers.
SqliteStatement& SqliteConnection::statement(std::string_view sql) {
  auto found = statements_.find(std::string(sql));
  if (found != statements_.end()) return *found->second;
  auto prepared = std::make_unique<SqliteStatement>(connection_, sql);
  return *statements_.emplace(std::string(sql), std::move(prepared)).first->second;
}

std::int64_t SqliteConnection::queryInteger(std::string_view sql) {
  StatementUse use(statement(sql));
  // No row gives 0, as does a NULL column.
  return use->step() ? use->integer(0) : 0;
}

std::string SqliteConnection::queryText(std::string_view sql) {
  StatementUse use(statement(sql));
  // The text is copied before `use` resets the statement, which would invalidate the view.
  return use->step() ? std::string(use->text(0)) : std::string();
}

void SqliteConnection::setBusyTimeout(int milliseconds) {
  sqlite3_busy_timeout(connection_, milliseconds);
}

std::int64_t SqliteConnection::changes() const {
  return sqlite3_changes64(connection_);
}

void SqliteConnection::setTransactionListener(std::function<void(bool committed)> listener) {
  transactionListener_ = std::move(listener);
}

void SqliteConnection::transactionEnded(bool committed) {
  if (transactionListener_) transactionListener_(committed);
}

void SqliteConnection::setCheckpointOnClose(bool checkpoint) {
  // The SQLite option disables the checkpoint, so the flag is inverted: true passes 0 and keeps
  // the checkpoint on close, false passes 1 and suppresses it.
  sqlite3_db_config(connection_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
}

bool SqliteConnection::inTransaction() const {
  // Autocommit is off exactly while a transaction is open, so this also notices a rollback SQLite
  // made by itself.
  return sqlite3_get_autocommit(connection_) == 0;
}

} // namespace quorrel::storage
