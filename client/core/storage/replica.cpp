// The replica's three slots in the object store.
#include "client/core/storage/replica.h"

#include "client/core/json_access.h"

#include <cmath>

namespace quorrel::storage {

// Keeps the agreed document, its version and its account under three separate keys of the
// key-value store. Readers check the type of what they find and answer nothing for an unusable
// version or account, while setSynced and clear group their steps in a batch so the slots change
// together.
std::optional<json::Document> Replica::getBase() {
  return kv_.get(kReplicaBaseKey);
}

void Replica::setBase(const json::Value& document) {
  kv_.put(kReplicaBaseKey, document);
}

std::optional<std::int64_t> Replica::getBaseVersion() {
  const std::optional<json::Document> stored = kv_.get(kReplicaBaseVersionKey);
  if (!stored || !stored->IsNumber()) return std::nullopt;
  const double version = stored->GetDouble();
  // The bound lies just below 2^53, where doubles still hold every whole number exactly, and it
  // keeps the cast in range. A stored 3.5 is refused because truncation gives 3.
  if (!std::isfinite(version) || std::trunc(version) != version || std::fabs(version) > 9.007e15)
    return std::nullopt;
  return static_cast<std::int64_t>(version);
}

void Replica::setBaseVersion(std::int64_t version) {
  kv_.put(kReplicaBaseVersionKey, json::Value(static_cast<double>(version)));
}

std::optional<std::string> Replica::getAcctId() {
  const std::optional<json::Document> stored = kv_.get(kReplicaAcctIdKey);
  if (!stored || !stored->IsString()) return std::nullopt;
  return std::string(json::asStringView(*stored));
}

void Replica::setAcctId(std::string_view acctId) {
  kv_.put(kReplicaAcctIdKey, json::Value(json::ref(acctId)));
}

void Replica::setSynced(const json::Value& document, std::int64_t version,
                        std::string_view acctId) {
  // Written separately, an interruption could leave a document beside the version or account of
  // another.
  kv_.batch([&] {
    setBase(document);
    setBaseVersion(version);
    setAcctId(acctId);
  });
}

void Replica::clear() {
  kv_.batch([&] {
    kv_.del(kReplicaBaseKey);
    kv_.del(kReplicaBaseVersionKey);
    kv_.del(kReplicaAcctIdKey);
  });
}

Replica createReplica(KeyValueStore& kv) {
  return Replica(kv);
}

} // namespace quorrel::storage
