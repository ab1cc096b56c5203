// The statements that store the working document's rows.
#include "client/core/storage/document_row_writer.h"

namespace quorrel::storage {

// Leaves a single marker row however often it runs, and is left out of the summary.
// readStoredDocument returns nothing without a row here, so even a document with no members needs
// it.
void DocumentRowWriter::markPresent() {
  StatementUse use(
      connection_.statement("INSERT OR IGNORE INTO document_presence (singleton) VALUES (1)"));
  use->run();
}

void DocumentRowWriter::writeMember(std::string_view name, std::int64_t position,
                                    const std::string* text) {
  StatementUse use(connection_.statement(
      "INSERT OR REPLACE INTO document_members (name, position, value) VALUES (?1, ?2, ?3)"));
  use->bind(1, name).bind(2, position);
  // A null pointer becomes SQL NULL, which the reader takes to mean a list whose records lie in
  // document_records.
  if (text)
    use->bind(3, *text);
  else
    use->bindNull(3);
  use->run();
  ++summary_.rowsWritten;
}

void DocumentRowWriter::moveMember(std::string_view name, std::int64_t position) {
  StatementUse use(
      connection_.statement("UPDATE document_members SET position = ?2 WHERE name = ?1"));
  use->bind(1, name).bind(2, position).run();
  ++summary_.rowsWritten;
}

void DocumentRowWriter::deleteMember(std::string_view name) {
  StatementUse use(connection_.statement("DELETE FROM document_members WHERE name = ?1"));
  use->bind(1, name).run();
  // Read straight after the delete, before another statement can change the count; a name with no
  // row adds 0.
  summary_.rowsDeleted += static_cast<std::size_t>(connection_.changes());
}

// Removes the list's records in one statement, so 40 stored records add 40 to rowsDeleted; the
// list's own member row stays.
void DocumentRowWriter::clearList(std::string_view list) {
  StatementUse use(connection_.statement("DELETE FROM document_records WHERE list = ?1"));
  use->bind(1, list).run();
  summary_.rowsDeleted += static_cast<std::size_t>(connection_.changes());
}

// Later positions are not renumbered: deleting 2 from 1, 2, 3 leaves 1 and 3, still read in order.
void DocumentRowWriter::deleteRecord(std::string_view list, std::int64_t position) {
  StatementUse use(
      connection_.statement("DELETE FROM document_records WHERE list = ?1 AND position = ?2"));
  use->bind(1, list).bind(2, position).run();
  summary_.rowsDeleted += static_cast<std::size_t>(connection_.changes());
}

// A replaced row counts once as written, not also as deleted. A deleteRecord for the same position
// must come first, or it would remove the new row.
void DocumentRowWriter::writeRecord(std::string_view list, std::int64_t position,
                                    std::string_view text) {
  StatementUse use(connection_.statement(
      "INSERT OR REPLACE INTO document_records (list, position, value) VALUES (?1, ?2, ?3)"));
  use->bind(1, list).bind(2, position).bind(3, text).run();
  ++summary_.rowsWritten;
}

} // namespace quorrel::storage
