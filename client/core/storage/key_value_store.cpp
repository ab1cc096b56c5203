// The object store's rows: one key, one JSON text.
#include "client/core/storage/key_value_store.h"

#include "client/core/storage/key_range.h"
#include "client/core/storage/storage_error.h"

#include <stdexcept>

namespace quorrel::storage {
namespace {

// Keeps JSON values as text rows of the objects table. The calls that take one key pass it through
// the refusal here first, so a key that belongs to another store throws before any SQL runs;
// listing by prefix makes no such check. Writes also call requireWritable before they take the
// connection's lock. A batch hands its steps to the connection's transaction.
void refuseKeptElsewhere(std::string_view key) {
  if (key == "db")
    throw std::invalid_argument("The working document is read and written through the document "
                                "store, not as the key \"db\".");
  if (key.starts_with("attachment:"))
    throw std::invalid_argument("Attachments are kept by the attachment store.");
  if (key == "auth:refreshToken")
    throw std::invalid_argument("The refresh token is a secret: the secure store keeps it.");
}

} // namespace

std::optional<json::Document> KeyValueStore::get(std::string_view key) {
  refuseKeptElsewhere(key);
  auto lock = connection_.lock();
  StatementUse use(connection_.sql().statement("SELECT value FROM objects WHERE key = ?1"));
  use->bind(1, key);
  // No row means an absent key. A stored JSON null is different: it comes back as a document.
  if (!use->step()) return std::nullopt;
  try {
    return json::parse(use->text(0));
  } catch (const json::ParseError& error) {
    // The parse failure is rethrown with the key's name, so a damaged row is reported and not
    // taken for an absent one.
    throw StorageError("Device storage holds a damaged value under " + std::string(key) + " (" +
                           error.what() + ").",
                       0);
  }
}

bool KeyValueStore::has(std::string_view key) {
  refuseKeptElsewhere(key);
  auto lock = connection_.lock();
  StatementUse use(connection_.sql().statement("SELECT 1 FROM objects WHERE key = ?1"));
  use->bind(1, key);
  return use->step();
}

void KeyValueStore::put(std::string_view key, const json::Value& value) {
  refuseKeptElsewhere(key);
  connection_.requireWritable();
  // The text is made before the lock is taken, so the lock is not held while the value is
  // serialised.
  const std::string text = json::stringify(value);
  auto lock = connection_.lock();
  StatementUse use(
      connection_.sql().statement("INSERT OR REPLACE INTO objects (key, value) VALUES (?1, ?2)"));
  use->bind(1, key).bind(2, text).run();
}

void KeyValueStore::del(std::string_view key) {
  refuseKeptElsewhere(key);
  connection_.requireWritable();
  auto lock = connection_.lock();
  StatementUse use(connection_.sql().statement("DELETE FROM objects WHERE key = ?1"));
  use->bind(1, key).run();
}

std::vector<std::string> KeyValueStore::keys(std::string_view prefix) {
  auto lock = connection_.lock();
  return keysWithPrefix(connection_.sql(), "objects", "key", prefix);
}

void KeyValueStore::batch(const std::function<void()>& steps) {
  connection_.transaction(steps);
}

} // namespace quorrel::storage
