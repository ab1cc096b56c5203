// Starting and rebuilding an import session.
#include "client/money/import/import_session.h"

#include "client/core/json_access.h"
#include "client/money/import/csv_statement.h"
#include "client/money/import/import_profiles.h"

namespace quorrel::statement {

// An import session is prepared in steps that each use what the one before left in it.
// startSession takes over the file and, for CSV, settles the mapping; buildRows then fills `read`
// from the file, and reviewRows turns `read` into review rows. After a change of mapping or
// statement, buildRows has to run again before reviewRows, or the review shows the old rows. OFX
// files skip the mapping altogether, so their fingerprint and mapping stay at their defaults.
ImportSession startSession(StatementFile file, const json::Value& settings,
                           std::string_view currency) {
  ImportSession session;
  session.file = std::move(file);
  if (session.isOfx()) return session;
  const CsvContent& csv = session.file.csv;
  session.fingerprint = headerFingerprint(csv.headers);
  ColumnMapping found = guessMapping(csv.headers, currency);
  // guessMapping sees just the headers and the currency, so the delimiter is filled in here; a
  // profile that saved none falls back to it.
  found.delimiter = csv.delimiter;
  detectValueFormats(found, csv.headers, csv.dataRows());
  if (const json::Value* profile = findProfile(settings, session.fingerprint)) {
    session.mapping = mappingFromProfile(*profile, found, currency);
    session.profileId = std::string(json::stringMember(*profile, "id"));
    session.recognized = true;
  } else {
    session.mapping = found;
  }
  if (session.mapping.delimiter != csv.delimiter)
    session.file.csv.changeDelimiter(session.mapping.delimiter);
  return session;
}

// Replaces `read` and the limit message but leaves the review rows alone until reviewRows runs. A
// statement index past the end of an OFX file gives an empty read.
void buildRows(ImportSession& session, std::string_view localeTag) {
  if (session.isOfx()) {
    const auto& statements = session.file.ofx.statements;
    session.read = session.statement < statements.size() ? statements[session.statement].read
                                                         : StatementRead();
  } else {
    CsvContent& csv = session.file.csv;
    // Another delimiter splits the header row differently, so the fingerprint is taken again;
    // otherwise a profile saved later would carry that of the old split.
    if (session.mapping.delimiter != csv.delimiter) {
      csv.changeDelimiter(session.mapping.delimiter);
      session.fingerprint = headerFingerprint(csv.headers);
    }
    // At least one record must follow the header. With headerRow 0 and one record, 1 > 1 fails and
    // the read is empty; with two records the second is data.
    session.read = csv.records.size() > csv.headerRow + 1
                       ? buildCsvRows(csv.dataRows(), csv.headers, session.mapping)
                       : StatementRead();
  }
  session.limitMessage = rowsOverLimit(session.read.rows, localeTag);
}

void reviewRows(ImportSession& session, const ReviewHousehold& household, const json::Value& rules,
                std::string_view accountId, bool carryOver) {
  // The new rows go into a local first, because carryDecisionsOver needs the old and the new rows
  // side by side before the old ones are replaced.
  std::vector<ReviewRow> rows = computeReviewRows(session.read.rows, household, rules, accountId);
  if (carryOver) carryDecisionsOver(session.rows, rows);
  session.rows = std::move(rows);
}

// Reports the first problem found. A Split layout is complete with just one of its two columns.
std::optional<std::string> mappingProblem(const ColumnMapping& mapping) {
  if (mapping.dateColumn.empty() || mapping.descriptionColumn.empty())
    return "Choose at least the date and description columns.";
  if (mapping.layout == AmountLayout::Single && mapping.amountColumn.empty())
    return "Choose the amount column.";
  if (mapping.layout == AmountLayout::Split && mapping.debitColumn.empty() &&
      mapping.creditColumn.empty())
    return "Choose a debit and/or credit column.";
  return std::nullopt;
}

} // namespace quorrel::statement
