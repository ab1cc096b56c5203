// Building statement rows from CSV records.
#include "client/money/import/csv_statement.h"

#include "client/core/js_text.h"

#include <cmath>
#include <optional>

namespace quorrel::statement {
namespace {

// Turns data records into statement rows, looking up each mapped column's position once and then
// reading every record through those positions. A record goes either to the rows or, with its line
// and a reason, to the unreadable list, so one bad record does not stop the rest. Date and amount
// decide that; the other fields may be blank. Once all rows are in place, a second pass picks the
// statement balance from them.
struct Columns {
  std::optional<std::size_t> date, description, payee, status, amount, debit, credit, balance;
};

// An unmapped column and a record too short to reach it both read as blank, so callers need no
// separate check. The view points into the record.
std::string_view cellAt(const CsvRecord& record, std::optional<std::size_t> column) {
  if (!column || *column >= record.cells.size()) return {};
  return record.cells[*column];
}

std::string quoted(std::string_view text) {
  std::string shown = jsTrim(text);
  if (shown.size() > 40) shown = utf16Prefix(shown, 40) + "…";
  return "\"" + shown + "\"";
}

// Only the text is lower-cased, so the word must be passed in lower case. It matches anywhere in
// the text.
bool containsWord(std::string_view text, std::string_view word) {
  return jsLowerCase(text).find(word) != std::string::npos;
}

// The split layout's side: 0 when blank, nullopt when written but unreadable.
std::optional<double> side(std::string_view cell, DecimalMark mark) {
  if (jsTrim(cell).empty()) return 0.0;
  return parseStatementAmount(cell, mark);
}

} // namespace

StatementRead buildCsvRows(std::span<const CsvRecord> dataRows,
                           std::span<const std::string> headers, const ColumnMapping& mapping) {
  Columns columns;
  columns.date = columnIndex(headers, mapping.dateColumn);
  columns.description = columnIndex(headers, mapping.descriptionColumn);
  columns.payee = columnIndex(headers, mapping.payeeColumn);
  columns.status = columnIndex(headers, mapping.statusColumn);
  columns.balance = columnIndex(headers, mapping.balanceColumn);
  // Only the chosen layout's columns are looked up; the other layout's stay empty and are not
  // read.
  const bool split = mapping.layout == AmountLayout::Split;
  if (split) {
    columns.debit = columnIndex(headers, mapping.debitColumn);
    columns.credit = columnIndex(headers, mapping.creditColumn);
  } else {
    columns.amount = columnIndex(headers, mapping.amountColumn);
  }

  StatementRead read;
  read.rows.reserve(dataRows.size());
  for (const CsvRecord& record : dataRows) {
    // This only records the reason; each use is followed by continue so that the record adds no
    // row.
    auto skip = [&](std::string reason) {
      read.unreadable.push_back({record.line, std::move(reason)});
    };
    const std::string_view dateText = cellAt(record, columns.date);
    const std::optional<std::string> date = parseStatementDate(dateText, mapping.dateFormat);
    if (!date) {
      skip(jsTrim(dateText).empty() ? "no date" : "unreadable date " + quoted(dateText));
      continue;
    }
    std::optional<double> amount;
    if (split) {
      const std::string_view debitText = cellAt(record, columns.debit);
      const std::string_view creditText = cellAt(record, columns.credit);
      const std::optional<double> debit = side(debitText, mapping.decimalMark);
      const std::optional<double> credit = side(creditText, mapping.decimalMark);
      if (!debit) {
        skip("unreadable amount " + quoted(debitText));
        continue;
      }
      if (!credit) {
        skip("unreadable amount " + quoted(creditText));
        continue;
      }
      // Two blank sides would otherwise come out as 0 and be reported as "amount of 0" instead of
      // as missing.
      if (jsTrim(debitText).empty() && jsTrim(creditText).empty()) {
        skip("no amount");
        continue;
      }
      // Taking the debit's size makes files that write debits with a minus read the same: a debit
      // of 25 or -25 with a blank credit gives -25.
      amount = *credit - std::abs(*debit);
    } else {
      const std::string_view amountText = cellAt(record, columns.amount);
      amount = parseStatementAmount(amountText, mapping.decimalMark);
      if (!amount) {
        skip(jsTrim(amountText).empty() ? "no amount" : "unreadable amount " + quoted(amountText));
        continue;
      }
      if (mapping.invertSign) amount = -*amount;
    }
    // This also catches a split record whose sides cancel out, such as 50 against 50.
    if (*amount == 0) {
      skip("amount of 0");
      continue;
    }
    ParsedRow row;
    row.date = *date;
    row.description = jsTrim(cellAt(record, columns.description));
    row.amount = *amount;
    row.payee = jsTrim(cellAt(record, columns.payee));
    row.currency = mapping.currency;
    const std::string_view status = cellAt(record, columns.status);
    row.pending = containsWord(status, "pending") || containsWord(status, "hold");
    // A balance that cannot be read leaves the field empty but keeps the row.
    if (columns.balance)
      row.balance = parseStatementAmount(cellAt(record, columns.balance), mapping.decimalMark);
    row.line = record.line;
    read.rows.push_back(std::move(row));
  }

  // On equal dates the row written later in time closes the day: the later row of a file that
  // runs oldest first, the earlier row of one that runs newest first.
  const bool newestFirst = !read.rows.empty() && read.rows.front().date > read.rows.back().date;
  // The pointer refers into read.rows, which no longer grows at this point. A file whose first and
  // last rows share a date counts as oldest first: with balances 100 then 80 on one day, 80 is
  // taken.
  const ParsedRow* latest = nullptr;
  for (const ParsedRow& row : read.rows) {
    if (!row.balance || row.pending) continue;
    if (!latest || row.date > latest->date || (row.date == latest->date && !newestFirst))
      latest = &row;
  }
  if (latest) read.balance = StatementBalance{*latest->balance, latest->date};
  return read;
}

} // namespace quorrel::statement
