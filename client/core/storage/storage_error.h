// Failures of device storage, carrying the SQLite result code behind them.
#pragma once

#include <stdexcept>
#include <string>

namespace quorrel::storage {

// What a caller may do about a failure.
enum class StorageFailure {
  Other,
  // The household file is not a whole household of ours (empty, truncated, not a database, rows
  // that do not read back). It was left as it was; the message says what the person can do.
  Damaged,
  // The data directory or the household file can be read here but not written: every write is
  // refused, and the message says so.
  ReadOnly,
};

class StorageError : public std::runtime_error {
public:
  StorageError(const std::string& message, int resultCode,
               StorageFailure failure = StorageFailure::Other)
      : std::runtime_error(message), resultCode_(resultCode), failure_(failure) {}
  // The extended SQLite result code; 0 when the failure did not come from SQLite.
  int resultCode() const { return resultCode_; }
  StorageFailure failure() const { return failure_; }
  // Another connection (usually the command line on the same data directory) held the database
  // locked for longer than the busy timeout.
  bool isBusy() const;
  bool isDamaged() const { return failure_ == StorageFailure::Damaged; }
  bool isReadOnly() const { return failure_ == StorageFailure::ReadOnly; }

private:
  int resultCode_;
  StorageFailure failure_;
};

} // namespace quorrel::storage
