// A 256-bit AES-GCM key that encrypts and decrypts but never hands out its bytes.
#pragma once

#include "client/security/secret_bytes.h"

#include <cstdint>
#include <span>

namespace quorrel::security {

// The form of every password- or code-derived key: once made, its bytes stay inside this folder's
// cipher code and are wiped when the key is dropped.
class AesKey {
public:
  // Takes a copy of 32 raw bytes.
  explicit AesKey(std::span<const std::uint8_t, 32> bytes) : bytes_(bytes) {}

private:
  friend struct AesKeyAccess;
  SecretBytes bytes_;
};

// For the wrapping code only: the raw bytes, to hand to the cipher.
struct AesKeyAccess {
  static std::span<const std::uint8_t> bytes(const AesKey& key) { return key.bytes_.span(); }
};

} // namespace quorrel::security
