// The CSV reader and its delimiter detection.
#include "client/money/import/csv_table.h"

#include <algorithm>
#include <array>
#include <map>

namespace quorrel::statement {
namespace {

bool isBlankCell(const std::string& cell) {
  return cell.find_first_not_of(" \t\r\n") == std::string::npos;
}

// How many records of the sample split into the most common cell count (two or more), weighted by
// that count: a delimiter that also occurs inside cells splits fewer records into fewer cells.
std::size_t consistency(std::string_view sample, char delimiter) {
  const std::vector<CsvRecord> records = readCsv(sample, delimiter);
  std::map<std::size_t, std::size_t> counts;
  for (const CsvRecord& record : records)
    ++counts[record.cells.size()];
  std::size_t best = 0;
  for (const auto& [cells, records] : counts)
    if (cells >= 2) best = std::max(best, records * cells);
  return best;
}

} // namespace

std::vector<CsvRecord> readCsv(std::string_view text, char delimiter) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<CsvRecord> records;
  CsvRecord record;
  record.line = 1;
  std::string cell;
  bool quoted = false;
  std::size_t line = 1;
  auto endRecord = [&] {
    record.cells.push_back(std::move(cell));
    cell.clear();
    if (!std::all_of(record.cells.begin(), record.cells.end(), isBlankCell))
      records.push_back(std::move(record));
    record = CsvRecord();
    record.line = line;
  };
  const std::size_t size = text.size();
  for (std::size_t index = 0; index < size; ++index) {
    const char character = text[index];
    if (quoted) {
      if (character == '"') {
        if (index + 1 < size && text[index + 1] == '"') {
          cell += '"';
          ++index;
        } else {
          quoted = false;
        }
      } else {
        if (character == '\n') ++line;
        cell += character;
      }
      continue;
    }
    if (character == '"') {
      quoted = true;
    } else if (character == delimiter) {
      record.cells.push_back(std::move(cell));
      cell.clear();
    } else if (character == '\r') {
      continue;
    } else if (character == '\n') {
      ++line;
      endRecord();
    } else {
      cell += character;
    }
  }
  if (!cell.empty() || !record.cells.empty()) endRecord();
  return records;
}

char detectDelimiter(std::string_view text) {
  // The first twenty lines, or 64 KB, tell: a file of one very long line costs no more.
  std::size_t end = 0;
  for (int lines = 0; lines < 20 && end < text.size() && end < 65'536; ++lines) {
    const std::size_t next = text.find('\n', end);
    end = next == std::string_view::npos ? text.size() : next + 1;
  }
  const std::string_view sample = text.substr(0, std::min<std::size_t>(end, 65'536));
  char best = ',';
  std::size_t bestScore = 0;
  for (char delimiter : std::array<char, 3>{',', ';', '\t'}) {
    const std::size_t score = consistency(sample, delimiter);
    if (score > bestScore) {
      best = delimiter;
      bestScore = score;
    }
  }
  return best;
}

std::string_view delimiterName(char delimiter) {
  if (delimiter == ';') return "semicolon";
  if (delimiter == '\t') return "tab";
  return "comma";
}

char delimiterFrom(std::string_view name) {
  if (name == "semicolon" || name == ";") return ';';
  if (name == "tab" || name == "\t") return '\t';
  return ',';
}

} // namespace quorrel::statement
