// One statement on its way in: the file read, the mapping in use (guessed or saved), the rows
// built from it and their review. The page's flow and `quorrel import` both hold one.
#pragma once

#include "client/money/import/column_mapping.h"
#include "client/money/import/review_rows.h"
#include "client/money/import/statement_file.h"

#include <optional>
#include <string>
#include <vector>

namespace quorrel::statement {

struct ImportSession {
  StatementFile file;
  std::size_t statement = 0; // which statement of an OFX file
  ColumnMapping mapping;     // CSV
  std::string fingerprint;   // CSV
  std::string profileId;     // the saved profile that matched, if any
  bool recognized = false;   // a saved profile matched
  StatementRead read;        // the rows built from the file
  std::optional<std::string> limitMessage;
  std::vector<ReviewRow> rows;

  bool isOfx() const { return file.format == FileFormat::Ofx; }
  std::size_t statementCount() const { return isOfx() ? file.ofx.statements.size() : 1; }
};

// Starts a session over an opened file: a saved profile with the file's fingerprint gives the
// mapping, else it is guessed (with the delimiter, date format and decimal mark the file shows).
// `currency` is the import's currency (the fixed account's, else home).
ImportSession startSession(StatementFile file, const json::Value& settings,
                           std::string_view currency);

// Builds the rows from the file again with the session's mapping (or statement), and checks the
// row limits (`localeTag` groups their digits).
void buildRows(ImportSession& session, std::string_view localeTag);

// The review rows for the built rows; decisions of the rows before are carried over when asked.
void reviewRows(ImportSession& session, const ReviewHousehold& household, const json::Value& rules,
                std::string_view accountId, bool carryOver);

// Which of the required columns the mapping lacks: the message, or nullopt when complete.
std::optional<std::string> mappingProblem(const ColumnMapping& mapping);

} // namespace quorrel::statement
