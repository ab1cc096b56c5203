// The key that tells whether a statement row is already in the household. Other editions make
// and read the same keys, so their text must not change.
#pragma once

#include "client/money/import/statement_rows.h"

#include <string>
#include <vector>

namespace quorrel::statement {

// `ofx:` and the FITID; else `csv:`, the date, `|`, the amount as JavaScript prints it, `|` and
// the description trimmed, lower-cased, with white-space runs made one blank.
std::string baseImportKey(const ParsedRow& row);

// The keys of a file's rows in order: the second and later rows with the same `csv:` key get
// `#2`, `#3` and so on.
std::vector<std::string> importKeys(const std::vector<ParsedRow>& rows);

} // namespace quorrel::statement
