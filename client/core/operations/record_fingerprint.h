// A record's fingerprint: what tells the change wrapper whether an operation changed it.
#pragma once

#include "client/core/json.h"

#include <cstdint>

namespace quorrel::operations {

// A 64-bit hash of the record's JSON text without its `updatedAt` member, so that stamping a
// record does not count as changing it. It stays in memory, so it need not be stable across
// builds.
std::uint64_t recordFingerprint(const json::Value& record);

} // namespace quorrel::operations
