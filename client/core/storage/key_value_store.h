// The object store's keys beside the working document: the replica slots, the households put
// aside on this device, kept copies, and the sign-in and key material. Values are JSON.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/storage_connection.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::storage {

// Keys are the callers' (`sync:base`, `offline:store:{id}`, `kept:{acctId}`, `auth:identity`,
// `zk:wrappedDek`, …). These calls run at once: they do not wait for queued document writes.
// Three kinds of key are refused with std::invalid_argument because they live elsewhere: `db`
// (the working document, see DocumentStore), `attachment:…` (AttachmentStore) and
// `auth:refreshToken` (a secret: the desktop's secure store keeps it, never this database).
class KeyValueStore {
public:
  explicit KeyValueStore(StorageConnection& connection) : connection_(connection) {}

  std::optional<json::Document> get(std::string_view key);
  bool has(std::string_view key);
  void put(std::string_view key, const json::Value& value);
  void del(std::string_view key);
  // The keys that start with `prefix` (every key for an empty prefix), in byte order.
  std::vector<std::string> keys(std::string_view prefix = {});

  // Runs `steps`, calls of this store, as one transaction: all of them are stored or none.
  void batch(const std::function<void()>& steps);

private:
  StorageConnection& connection_;
};

} // namespace quorrel::storage
