// Failures of device storage, carrying the SQLite result code behind them.
#pragma once

#include <stdexcept>
#include <string>

namespace quorrel::storage {

class StorageError : public std::runtime_error {
public:
  StorageError(const std::string& message, int resultCode)
      : std::runtime_error(message), resultCode_(resultCode) {}
  // The extended SQLite result code; 0 when the failure did not come from SQLite.
  int resultCode() const { return resultCode_; }
  // Another connection (usually the command line on the same data directory) held the database
  // locked for longer than the busy timeout.
  bool isBusy() const;

private:
  int resultCode_;
};

} // namespace quorrel::storage
