// Fingerprints of records: their JSON text without `updatedAt`, hashed.
#include "client/core/operations/record_fingerprint.h"

#include "client/core/json_access.h"
#include "client/core/storage/stored_layout.h"

#include <string>

namespace quorrel::operations {

std::uint64_t recordFingerprint(const json::Value& record) {
  // One buffer per thread: fingerprinting a whole household would otherwise allocate per record.
  thread_local std::string text;
  text.clear();
  if (!record.IsObject()) {
    json::appendStringified(text, record);
    return storage::fingerprintOf(text);
  }
  text += '{';
  bool first = true;
  for (const auto& member : record.GetObject()) {
    if (json::asStringView(member.name) == "updatedAt") continue;
    if (!first) text += ',';
    first = false;
    json::appendQuoted(text, json::asStringView(member.name));
    text += ':';
    json::appendStringified(text, member.value);
  }
  text += '}';
  return storage::fingerprintOf(text);
}

} // namespace quorrel::operations
