// Header detection, the mapping guess and the file kind.
#include "client/money/import/column_mapping.h"

#include "client/core/js_text.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace quorrel::statement {
namespace {

// Works out from a statement's own text where its header row is, which column feeds which field
// and how its values are written. Trimming and lower-casing header text the same way everywhere
// keeps guessing, fingerprinting and lookup in agreement. guessMapping stores the headers as the
// file wrote them, and columnIndex turns such a name back into a position. detectValueFormats
// therefore comes after the columns, layout and delimiter are set, because it reads all three.
// fileKind looks at headers alone and needs no mapping.
std::string normalized(std::string_view header) {
  return jsLowerCase(jsTrim(header));
}

bool isBlank(std::string_view cell) {
  return jsTrim(cell).empty();
}

// Both spans must run in parallel, since a hit in the normalized one is returned as the original
// text at the same index. Headers are the outer loop, so the leftmost matching column wins
// whatever the order of the words: with "Memo, Description" the result is "Memo". Words match
// anywhere in a header.
std::string findHeader(std::span<const std::string> normalizedHeaders,
                       std::span<const std::string> headers,
                       std::initializer_list<std::string_view> words) {
  for (std::size_t index = 0; index < normalizedHeaders.size(); ++index)
    for (std::string_view word : words)
      if (normalizedHeaders[index].find(word) != std::string::npos) return headers[index];
  return {};
}

bool hasAny(std::span<const std::string> normalizedHeaders,
            std::initializer_list<std::string_view> words) {
  for (const std::string& header : normalizedHeaders)
    for (std::string_view word : words)
      if (header.find(word) != std::string::npos) return true;
  return false;
}

} // namespace

bool looksNumeric(std::string_view cell) {
  const std::string trimmed = jsTrim(cell);
  if (trimmed.empty()) return false;
  if (trimmed.back() == '%') {
    std::string_view body(trimmed);
    body.remove_suffix(1);
    if (body.starts_with('-')) body.remove_prefix(1);
    if (!body.empty() && std::all_of(body.begin(), body.end(), [](char character) {
          return (character >= '0' && character <= '9') || character == '.' || character == ',';
        }))
      return true;
  }
  std::string text = trimmed;
  // Accounting negatives: "(1,234.50)" becomes "-1,234.50" here and "-1234.50" after the filter
  // below.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')')
    text = "-" + text.substr(1, text.size() - 2);
  std::string kept;
  for (char character : text)
    if (character != '$' && character != ',' && character != ' ' && character != '\t')
      kept += character;
  // A cell such as "$" has nothing left after filtering and counts as text.
  if (kept.empty()) return false;
  const double value = jsNumber(kept);
  return std::isfinite(value);
}

std::optional<std::size_t> findHeaderRow(std::span<const CsvRecord> records) {
  if (records.empty()) return std::nullopt;
  for (std::size_t index = 0; index < records.size(); ++index) {
    std::size_t filled = 0;
    std::size_t numeric = 0;
    for (const std::string& cell : records[index].cells) {
      if (isBlank(cell)) continue;
      ++filled;
      if (looksNumeric(cell)) ++numeric;
    }
    // A title line with one filled cell fails the first test. The second is strict: of four filled
    // cells, one numeric passes (2 < 4) but two do not (4 < 4 is false).
    if (filled >= 2 && numeric * 2 < filled) return index;
  }
  return 0;
}

// Column order counts: " Date ", "Amount" gives "date|amount", and the same headers swapped give a
// different fingerprint.
std::string headerFingerprint(std::span<const std::string> headers) {
  std::string fingerprint;
  for (std::size_t index = 0; index < headers.size(); ++index) {
    if (index > 0) fingerprint += '|';
    fingerprint += normalized(headers[index]);
  }
  return fingerprint;
}

// Each field is searched on its own, so one header may end up in several fields.
ColumnMapping guessMapping(std::span<const std::string> headers, std::string_view currency) {
  std::vector<std::string> lower;
  lower.reserve(headers.size());
  for (const std::string& header : headers)
    lower.push_back(normalized(header));
  ColumnMapping mapping;
  mapping.dateColumn = findHeader(lower, headers, {"date", "posted"});
  mapping.descriptionColumn =
      findHeader(lower, headers, {"description", "memo", "details", "transaction", "name"});
  mapping.payeeColumn = findHeader(lower, headers, {"payee", "merchant"});
  mapping.statusColumn = findHeader(lower, headers, {"status", "pending", "state"});
  mapping.amountColumn = findHeader(lower, headers, {"amount"});
  mapping.debitColumn = findHeader(lower, headers, {"debit", "withdrawal", "withdraw"});
  mapping.creditColumn = findHeader(lower, headers, {"credit", "deposit"});
  mapping.balanceColumn = findHeader(lower, headers, {"balance"});
  mapping.layout = !mapping.debitColumn.empty() && !mapping.creditColumn.empty()
                       ? AmountLayout::Split
                       : AmountLayout::Single;
  mapping.currency = std::string(currency);
  return mapping;
}

void detectValueFormats(ColumnMapping& mapping, std::span<const std::string> headers,
                        std::span<const CsvRecord> dataRows) {
  const std::size_t sampleSize = std::min<std::size_t>(dataRows.size(), 500);
  // The collected views point into dataRows, and rows too short to have the column add nothing.
  auto cellsOf = [&](const std::string& column, std::vector<std::string_view>& out) {
    if (column.empty()) return;
    const std::optional<std::size_t> index = columnIndex(headers, column);
    if (!index) return;
    for (std::size_t row = 0; row < sampleSize; ++row)
      if (*index < dataRows[row].cells.size()) out.emplace_back(dataRows[row].cells[*index]);
  };
  std::vector<std::string_view> dates;
  cellsOf(mapping.dateColumn, dates);
  mapping.dateFormat = detectDateFormat(dates);
  // Debit, credit, amount and balance cells are pooled because one decimal mark is chosen for the
  // whole file; balances add evidence where amounts are few.
  std::vector<std::string_view> amounts;
  if (mapping.layout == AmountLayout::Split) {
    cellsOf(mapping.debitColumn, amounts);
    cellsOf(mapping.creditColumn, amounts);
  } else {
    cellsOf(mapping.amountColumn, amounts);
  }
  cellsOf(mapping.balanceColumn, amounts);
  const DecimalMark fallback = mapping.delimiter == ',' ? DecimalMark::Dot : DecimalMark::Comma;
  mapping.decimalMark = detectDecimalMark(amounts, fallback);
}

FileKind fileKind(std::span<const std::string> headers) {
  std::vector<std::string> lower;
  for (const std::string& header : headers)
    lower.push_back(normalized(header));
  // Positions are tested first, so a file with symbol, quantity, date and amount columns is
  // Positions, not Transactions.
  if (hasAny(lower, {"symbol", "ticker"}) && hasAny(lower, {"qty", "quantity", "shares"}))
    return FileKind::Positions;
  if (hasAny(lower, {"date", "posted"}) &&
      hasAny(lower, {"amount", "debit", "credit", "withdrawal", "withdraw", "deposit"}))
    return FileKind::Transactions;
  return FileKind::Unknown;
}

std::optional<std::size_t> columnIndex(std::span<const std::string> headers,
                                       std::string_view name) {
  // Without this an unmapped field would match a column whose header is blank.
  if (name.empty()) return std::nullopt;
  const std::string wanted = normalized(name);
  for (std::size_t index = 0; index < headers.size(); ++index)
    if (normalized(headers[index]) == wanted) return index;
  return std::nullopt;
}

} // namespace quorrel::statement
