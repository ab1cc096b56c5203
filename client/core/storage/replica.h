// The replica base: the last document this device and the service agreed on, with the service's
// version of it and the cloud account it belongs to.
#pragma once

#include "client/core/json.h"
#include "client/core/storage/key_value_store.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::storage {

inline constexpr std::string_view kReplicaBaseKey = "sync:base";
inline constexpr std::string_view kReplicaBaseVersionKey = "sync:baseVersion";
inline constexpr std::string_view kReplicaAcctIdKey = "sync:acctId";

class Replica {
public:
  explicit Replica(KeyValueStore& kv) : kv_(kv) {}

  std::optional<json::Document> getBase();
  void setBase(const json::Value& document);
  // Nothing when no version is stored, or what is stored is not a whole number.
  std::optional<std::int64_t> getBaseVersion();
  void setBaseVersion(std::int64_t version);
  // Nothing when no account id is stored, or what is stored is not a string.
  std::optional<std::string> getAcctId();
  void setAcctId(std::string_view acctId);
  // Writes the three slots in one transaction: all of them or none.
  void setSynced(const json::Value& document, std::int64_t version, std::string_view acctId);
  // Deletes the three slots in one transaction.
  void clear();

private:
  KeyValueStore& kv_;
};

Replica createReplica(KeyValueStore& kv);

} // namespace quorrel::storage
