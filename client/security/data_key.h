// The household's data-encryption key (DEK): 32 random bytes for AES-256-GCM.
#pragma once

#include "client/security/key_id.h"
#include "client/security/secret_bytes.h"

#include <cstddef>

namespace quorrel::security {

inline constexpr std::size_t kDataKeySize = 32;

struct GeneratedDek {
  SecretBytes dataKey; // 32 bytes
  KeyId keyId;         // 16 random bytes; household set-up names its key with a fresh UUID instead
};

GeneratedDek generateDek();

} // namespace quorrel::security
