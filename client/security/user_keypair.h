// The user's key pair: P-256 for key agreement, the public half exchanged as a raw point.
#pragma once

#include "client/security/private_key.h"

#include <cstdint>
#include <vector>

namespace quorrel::security {

struct UserKeypair {
  std::vector<std::uint8_t> publicKey; // 65 bytes: 0x04, X, Y
  PrivateKey privateKey;
};

// Raises KeyingError when the cryptography service cannot make a key.
UserKeypair generateUserKeypair();

} // namespace quorrel::security
