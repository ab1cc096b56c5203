// What a statement file holds once read: its rows, the rows that could not be read, and its
// closing balance.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorrel::statement {

// One row of a statement. `amount` is signed: negative is money out.
struct ParsedRow {
  std::string date; // YYYY-MM-DD
  std::string description;
  double amount = 0;
  std::string payee;    // empty when the file names none
  std::string currency; // empty: the import's currency decides
  bool pending = false;
  std::optional<double> balance; // a running balance printed beside the row
  std::string fitId;             // OFX only
  std::size_t line = 0;          // where the row starts in the file, from 1
};

// A row that was skipped because a date or an amount could not be read exactly.
struct UnreadableRow {
  std::size_t line = 0;
  std::string reason;
};

struct StatementBalance {
  double amount = 0;
  std::string date;
};

struct StatementRead {
  std::vector<ParsedRow> rows;
  std::vector<UnreadableRow> unreadable;
  std::optional<StatementBalance> balance;
};

} // namespace quorrel::statement
