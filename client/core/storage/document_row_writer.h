// Applies the row changes of a document write to the database, counting them.
#pragma once

#include "client/core/storage/document_diff.h"
#include "client/core/storage/sqlite_connection.h"

#include <cstddef>

namespace quorrel::storage {

// What one write of the working document did to the database.
struct WriteSummary {
  std::size_t rowsWritten = 0; // rows inserted or replaced, including a member moved in place
  std::size_t rowsDeleted = 0;
};

// Runs inside the caller's transaction; every statement has its values bound.
class DocumentRowWriter final : public DocumentRowSink {
public:
  explicit DocumentRowWriter(SqliteConnection& connection) : connection_(connection) {}

  void markPresent() override;
  void writeMember(std::string_view name, std::int64_t position, const std::string* text) override;
  void moveMember(std::string_view name, std::int64_t position) override;
  void deleteMember(std::string_view name) override;
  void clearList(std::string_view list) override;
  void deleteRecord(std::string_view list, std::int64_t position) override;
  void writeRecord(std::string_view list, std::int64_t position, std::string_view text) override;

  const WriteSummary& summary() const { return summary_; }

private:
  SqliteConnection& connection_;
  WriteSummary summary_;
};

} // namespace quorrel::storage
