// Opening a statement file and the limits of one import.
#include "client/money/import/statement_file.h"

#include "client/core/js_text.h"
#include "client/core/json.h"
#include "client/core/operations/operation_limits.h"

#include <algorithm>

namespace quorrel::statement {
namespace {

// Turns the bytes of an uploaded file into a StatementFile or a refusal message, and checks parsed
// rows against the import limits. Opening tests the size before any decoding, then settles the
// format, then either hands the raw bytes to the OFX reader or decodes the text, detects the
// delimiter and splits the records. Picking another delimiter repeats just the splitting, from the
// decoded text kept in CsvContent. rowsOverLimit is a separate check on rows that have already
// been read.
bool endsWithAnyCase(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  return jsLowerCase(name.substr(name.size() - suffix.size())) == suffix;
}

// Rebuilds everything that depends on the delimiter. Headers and header row are reset first, so a
// search that finds no header leaves none from the previous delimiter behind.
void findHeaders(CsvContent& csv) {
  csv.records = readCsv(csv.text, csv.delimiter);
  csv.headers.clear();
  csv.headerRow = 0;
  if (const std::optional<std::size_t> header = findHeaderRow(csv.records)) {
    csv.headerRow = *header;
    csv.headers = csv.records[*header].cells;
  }
}

} // namespace

std::string_view formatName(FileFormat format) {
  return format == FileFormat::Ofx ? "ofx" : "csv";
}

void CsvContent::changeDelimiter(char newDelimiter) {
  if (newDelimiter == delimiter) return;
  delimiter = newDelimiter;
  findHeaders(*this);
}

std::variant<StatementFile, FileRefusal> openStatementFile(std::string_view bytes,
                                                           std::string_view fileName) {
  if (bytes.size() > kFileBytesLimit)
    return FileRefusal{operations::sizeMessage("file", bytes.size(), kFileBytesLimit)};
  StatementFile file;
  file.name = std::string(fileName);
  const bool ofxName = endsWithAnyCase(fileName, ".ofx") || endsWithAnyCase(fileName, ".qfx");
  // The start of the text decides before the name: a CSV saved as .ofx is still read as CSV
  // only when it plainly is not OFX.
  const DecodedText head = decodeText(bytes.substr(0, std::min<std::size_t>(bytes.size(), 4096)));
  if (looksLikeOfx(head.text) || ofxName) {
    file.format = FileFormat::Ofx;
    file.ofx = readOfx(bytes);
    // One statement with rows is enough. A file whose statements hold only unreadable rows is
    // refused like an empty one.
    const bool anyRows =
        std::any_of(file.ofx.statements.begin(), file.ofx.statements.end(),
                    [](const OfxStatement& statement) { return !statement.read.rows.empty(); });
    if (!anyRows) return FileRefusal{"No transactions were found in that file."};
    return file;
  }
  DecodedText decoded = decodeText(bytes);
  file.csv.encoding = decoded.encoding;
  file.csv.text = std::move(decoded.text);
  if (jsTrim(file.csv.text).empty()) return FileRefusal{"No transactions were found in that file."};
  file.csv.delimiter = detectDelimiter(file.csv.text);
  findHeaders(file.csv);
  // Something must follow the header row. With the header at 0 and one record, 1 <= 1 refuses the
  // file; with two records, dataRows() has one to return.
  if (file.csv.records.size() <= file.csv.headerRow + 1)
    return FileRefusal{"That file has a header but no data rows."};
  return file;
}

std::optional<std::string> rowsOverLimit(const std::vector<ParsedRow>& rows,
                                         std::string_view localeTag) {
  if (rows.size() > kRowsLimit)
    return "This file has " +
           operations::groupedNumber(static_cast<double>(rows.size()), localeTag) +
           " transactions, over the " +
           operations::groupedNumber(static_cast<double>(kRowsLimit), localeTag) +
           " limit for one import. Split it into smaller files and import them separately.";
  // The rows' JSON text, measured as it is written.
  std::size_t bytes = 2;
  // One buffer is reused for each row, so the whole JSON text is never held in memory just to be
  // measured. The count starts at 2 for the enclosing brackets.
  std::string piece;
  for (const ParsedRow& row : rows) {
    piece.clear();
    piece += "{\"date\":";
    json::appendQuoted(piece, row.date);
    piece += ",\"description\":";
    json::appendQuoted(piece, row.description);
    piece += ",\"amount\":";
    json::appendNumber(piece, row.amount);
    // Optional fields count only when they are present, so rows without payee, balance or fitId
    // take up less of the limit.
    if (!row.payee.empty()) {
      piece += ",\"payee\":";
      json::appendQuoted(piece, row.payee);
    }
    if (!row.currency.empty()) {
      piece += ",\"currency\":";
      json::appendQuoted(piece, row.currency);
    }
    if (row.pending) piece += ",\"pending\":true";
    if (row.balance) {
      piece += ",\"balance\":";
      json::appendNumber(piece, *row.balance);
    }
    if (!row.fitId.empty()) {
      piece += ",\"fitId\":";
      json::appendQuoted(piece, row.fitId);
    }
    // The comma is counted after the last row too: a single row whose object takes 50 bytes comes
    // to 2 + 51 = 53.
    piece += "},";
    bytes += piece.size();
  }
  if (bytes > kRowsTextLimit)
    return operations::sizeMessage("import", bytes, kRowsTextLimit) +
           " Split it into smaller files.";
  return std::nullopt;
}

} // namespace quorrel::statement
