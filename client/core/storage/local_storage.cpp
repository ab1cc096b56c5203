// The local key-value storage's rows.
#include "client/core/storage/local_storage.h"

#include "client/core/storage/key_range.h"

namespace quorrel::storage {

// Keeps plain strings as rows of the local_storage table, with no JSON around them. Each call
// holds the connection's lock while it works, and the two writes call requireWritable before
// taking it. A missing key reads as nothing, which a caller can tell from a stored empty string.
std::optional<std::string> LocalStorage::get(std::string_view key) {
  auto lock = connection_.lock();
  StatementUse use(connection_.sql().statement("SELECT value FROM local_storage WHERE key = ?1"));
  use->bind(1, key);
  if (!use->step()) return std::nullopt;
  return std::string(use->text(0));
}

void LocalStorage::set(std::string_view key, std::string_view value) {
  connection_.requireWritable();
  auto lock = connection_.lock();
  StatementUse use(connection_.sql().statement(
      "INSERT OR REPLACE INTO local_storage (key, value) VALUES (?1, ?2)"));
  use->bind(1, key).bind(2, value).run();
}

void LocalStorage::remove(std::string_view key) {
  connection_.requireWritable();
  auto lock = connection_.lock();
  StatementUse use(connection_.sql().statement("DELETE FROM local_storage WHERE key = ?1"));
  // Deleting a key that has no row changes nothing in SQLite, so no look-up is needed first.
  use->bind(1, key).run();
}

std::vector<std::string> LocalStorage::keys(std::string_view prefix) {
  auto lock = connection_.lock();
  return keysWithPrefix(connection_.sql(), "local_storage", "key", prefix);
}

} // namespace quorrel::storage
