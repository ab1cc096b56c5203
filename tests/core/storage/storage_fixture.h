// A data directory of its own for each test, and a look at the rows as stored.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/device_storage.h"
#include "client/core/storage/document_reader.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace quorrel::storage::testing {

class TemporaryDirectory {
public:
  TemporaryDirectory() {
    std::string pattern = ::testing::TempDir() + "quorrel_storage_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

class StorageTest : public ::testing::Test {
protected:
  std::filesystem::path dataDirectory() const { return directory_.path() / "data"; }
  std::filesystem::path databaseFile() const {
    return dataDirectory() / DeviceStorage::kDatabaseFileName;
  }

  // The working document exactly as its rows hold it, read through a connection of its own
  // (as another program would); empty text when none is stored.
  std::string storedText() const {
    SqliteConnection connection(databaseFile());
    std::optional<StoredDocument> stored = readStoredDocument(connection);
    return stored ? json::stringify(stored->document) : std::string();
  }

  // Runs SQL on a connection of its own, as the command line would.
  void runSql(const std::string& sql) const {
    SqliteConnection connection(databaseFile());
    connection.execute(sql);
  }

  TemporaryDirectory directory_;
};

} // namespace quorrel::storage::testing
