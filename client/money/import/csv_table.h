// Comma-, semicolon- or tab-separated text read into rows of cells, in one pass.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::statement {

struct CsvRecord {
  std::vector<std::string> cells;
  std::size_t line = 0; // the line the record starts on, from 1
};

// A double quote starts quoted text, in which a doubled quote is a quote and delimiters and line
// breaks are kept; outside it the delimiter ends a cell, a carriage return is dropped and a line
// feed ends the record. A leading byte-order mark is skipped, a last record without a line feed
// kept, and records whose cells are all blank dropped. Text after a closing quote joins the cell.
std::vector<CsvRecord> readCsv(std::string_view text, char delimiter);

// The delimiter (`,`, `;` or a tab) that splits the first lines of the text into the same number
// of cells, two or more, most often; the comma when none does.
char detectDelimiter(std::string_view text);

// "comma", "semicolon", "tab".
std::string_view delimiterName(char delimiter);
// From a name or the character itself; the comma for anything else.
char delimiterFrom(std::string_view name);

} // namespace quorrel::statement
