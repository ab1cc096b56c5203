// A statement file opened: its size checked, its format told (OFX/QFX or CSV/TXT), its text
// decoded and split into records or statements. The limits of one import and their messages.
#pragma once

#include "client/money/import/column_mapping.h"
#include "client/money/import/ofx_reader.h"
#include "client/money/import/statement_rows.h"
#include "client/money/import/text_encoding.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorrel::statement {

inline constexpr std::size_t kFileBytesLimit = 52'428'800; // 50 MB
inline constexpr std::size_t kRowsLimit = 25'000;
inline constexpr std::size_t kRowsTextLimit = 20'971'520; // 20 MB

enum class FileFormat { Csv, Ofx };
std::string_view formatName(FileFormat format); // "csv", "ofx"

struct CsvContent {
  std::string text; // decoded
  TextEncoding encoding = TextEncoding::Utf8;
  char delimiter = ',';
  std::vector<CsvRecord> records;
  std::size_t headerRow = 0;
  std::vector<std::string> headers;

  std::span<const CsvRecord> dataRows() const {
    return std::span<const CsvRecord>(records).subspan(headerRow + 1);
  }
  // Reads the records again with another delimiter (the person's choice).
  void changeDelimiter(char delimiter);
};

struct StatementFile {
  std::string name;
  FileFormat format = FileFormat::Csv;
  CsvContent csv; // for CSV
  OfxFile ofx;    // for OFX
};

// The file refused with the message shown under the upload step: over 50 MB ("That file is
// 51.0 MB, over the 50 MB limit."), a CSV without a header or data rows ("That file has a header
// but no data rows."), an OFX without transactions ("No transactions were found in that file.").
struct FileRefusal {
  std::string message;
};

// OFX when the text starts with OFXHEADER, <?xml or <OFX, or the name ends in .ofx or .qfx;
// otherwise CSV with the delimiter found in the file.
std::variant<StatementFile, FileRefusal> openStatementFile(std::string_view bytes,
                                                           std::string_view fileName);

// The rows of one import checked against the limits: more than 25,000 rows, or rows whose JSON
// text is over 20 MB. The message, or nullopt when they fit. `localeTag` groups the digits.
std::optional<std::string> rowsOverLimit(const std::vector<ParsedRow>& rows,
                                         std::string_view localeTag);

} // namespace quorrel::statement
