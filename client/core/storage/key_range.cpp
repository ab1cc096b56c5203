// Prefix ranges over a table's key.
#include "client/core/storage/key_range.h"

namespace quorrel::storage {

// Turns a prefix look-up into a half-open range on the key column: prefixEnd works out the upper
// bound, and keysWithPrefix adds it to the query only when there is one.
std::optional<std::string> prefixEnd(std::string_view prefix) {
  std::string end(prefix);
  while (!end.empty()) {
    auto& last = reinterpret_cast<unsigned char&>(end.back());
    if (last != 0xFF) {
      ++last;
      return end;
    }
    // A 0xFF byte cannot be raised, so it is dropped and the byte before it is raised instead:
    // "a\xFF" gives "b", while "ab" gives "ac".
    end.pop_back();
  }
  return std::nullopt;
}

std::vector<std::string> keysWithPrefix(SqliteConnection& sql, std::string_view table,
                                        std::string_view column, std::string_view prefix) {
  const std::optional<std::string> end = prefixEnd(prefix);
  const std::string name(column);
  std::string query =
      "SELECT " + name + " FROM " + std::string(table) + " WHERE " + name + " >= ?1";
  if (end) query += " AND " + name + " < ?2";
  query += " ORDER BY " + name;
  StatementUse use(sql.statement(query));
  use->bind(1, prefix);
  if (end) use->bind(2, *end);
  std::vector<std::string> keys;
  while (use->step())
    keys.emplace_back(use->text(0));
  return keys;
}

} // namespace quorrel::storage
