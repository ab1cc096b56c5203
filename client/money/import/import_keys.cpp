// Import keys of statement rows.
#include "client/money/import/import_keys.h"

#include "client/core/js_text.h"
#include "client/core/json.h"

#include <unordered_map>

namespace quorrel::statement {
namespace {

// JavaScript's /\s+/g replaced by one blank, after trimming and lower-casing.
std::string normalizedDescription(std::string_view description) {
  // The white-space test runs on UTF-16 code units, as in JavaScript. Each unit tested for lies in
  // the basic plane, so surrogate halves pass through unchanged.
  const std::u16string text = toUtf16(jsLowerCase(jsTrim(description)));
  std::u16string out;
  out.reserve(text.size());
  bool inSpace = false;
  for (char16_t unit : text) {
    const bool space = unit == u' ' || (unit >= 0x09 && unit <= 0x0D) || unit == 0xA0 ||
                       unit == 0x1680 || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 ||
                       unit == 0x2029 || unit == 0x202F || unit == 0x205F || unit == 0x3000 ||
                       unit == 0xFEFF;
    if (space) {
      // Only the first unit of a run writes a blank: a tab and two spaces become one blank.
      if (!inSpace) out += u' ';
      inSpace = true;
    } else {
      out += unit;
      inSpace = false;
    }
  }
  return fromUtf16(out);
}

bool isAscii(std::string_view text) {
  for (char character : text)
    if (static_cast<unsigned char>(character) >= 0x80) return false;
  return true;
}

} // namespace

std::string baseImportKey(const ParsedRow& row) {
  // With a FITID, the date, amount and description play no part in the key.
  if (!row.fitId.empty()) return "ofx:" + row.fitId;
  std::string key = "csv:" + row.date + "|" + json::numberToString(row.amount) + "|";
  // Both paths must give the same text for ASCII input, or stored keys would no longer match.
  if (isAscii(row.description)) {
    // The common case without ICU: trim, lower-case and fold blanks byte by byte.
    bool inSpace = false;
    std::string folded;
    for (char character : row.description) {
      const bool space = character == ' ' || (character >= 0x09 && character <= 0x0D);
      if (space) {
        if (!inSpace) folded += ' ';
        inSpace = true;
        continue;
      }
      inSpace = false;
      folded +=
          character >= 'A' && character <= 'Z' ? static_cast<char>(character + 32) : character;
    }
    // `  Coffee  SHOP ` is ` coffee shop ` here and loses its outer blanks below. A description of
    // blanks alone adds nothing after the last `|`.
    const std::size_t first = folded.find_first_not_of(' ');
    if (first != std::string::npos)
      key += folded.substr(first, folded.find_last_not_of(' ') - first + 1);
    return key;
  }
  return key + normalizedDescription(row.description);
}

std::vector<std::string> importKeys(const std::vector<ParsedRow>& rows) {
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  std::unordered_map<std::string, int> seen;
  for (const ParsedRow& row : rows) {
    std::string key = baseImportKey(row);
    if (key.starts_with("csv:")) {
      // The count is kept under the bare key, before a suffix goes on, so a third equal row gets
      // `#3` and not a second `#2`. Repeated `ofx:` keys stay equal.
      const int count = ++seen[key];
      if (count > 1) key += "#" + std::to_string(count);
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

} // namespace quorrel::statement
