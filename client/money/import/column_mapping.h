// Which column of a CSV statement holds what: the header row, the guessed mapping, the kind of
// file, and the layout's fingerprint that saved profiles are found by.
#pragma once

#include "client/money/import/csv_table.h"
#include "client/money/import/statement_values.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::statement {

enum class AmountLayout { Single, Split };

// Columns are named by their header text; an empty name is no column.
struct ColumnMapping {
  std::string dateColumn;
  DateFormat dateFormat = DateFormat::MonthDayYear;
  std::string descriptionColumn;
  std::string payeeColumn;
  std::string balanceColumn;
  std::string statusColumn;
  std::string currency;
  AmountLayout layout = AmountLayout::Single;
  std::string amountColumn;
  bool invertSign = false;
  std::string debitColumn;
  std::string creditColumn;
  // How the file writes its values; both are found in the file and may be changed by the person.
  char delimiter = ',';
  DecimalMark decimalMark = DecimalMark::Dot;

  friend bool operator==(const ColumnMapping&, const ColumnMapping&) = default;
};

enum class FileKind { Transactions, Positions, Unknown };

// Trimmed, `%` after digits, dots and commas (optionally negative); or a finite number once
// parentheses become a minus and `$`, white space and commas are removed.
bool looksNumeric(std::string_view cell);

// The first record with at least two non-blank cells of which fewer than half look numeric; the
// first record when none qualifies; nullopt for no records.
std::optional<std::size_t> findHeaderRow(std::span<const CsvRecord> records);

// Headers trimmed and lower-cased, joined with `|`.
std::string headerFingerprint(std::span<const std::string> headers);

// The first header matching each field's words; split layout when both a debit and a credit
// column are found. The date format, decimal mark and delimiter are left for detectValueFormats.
ColumnMapping guessMapping(std::span<const std::string> headers, std::string_view currency);

// The date format and decimal mark the mapped columns' cells show (the first 500 data rows).
// A semicolon- or tab-separated file without a decisive amount is read with decimal commas.
void detectValueFormats(ColumnMapping& mapping, std::span<const std::string> headers,
                        std::span<const CsvRecord> dataRows);

FileKind fileKind(std::span<const std::string> headers);

// The index of the first header equal to `name`, trimmed and in any case; nullopt for none.
std::optional<std::size_t> columnIndex(std::span<const std::string> headers, std::string_view name);

} // namespace quorrel::statement
