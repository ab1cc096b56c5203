// A data key sealed to a P-256 public key (ECIES-style), for every copy addressed to a key pair.
//
// Layout: 65, the ephemeral public point (65 bytes), a 12-byte iv, and the AES-256-GCM ciphertext
// of the key with its tag — 126 bytes for a 32-byte key.
#pragma once

#include "client/security/private_key.h"
#include "client/security/secret_bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quorrel::security {

// The HKDF-SHA-256 info that binds the derived wrapping key to this format.
inline constexpr std::string_view kDekWrapInfo = "quorrel-dek-wrap-v1";

// A fresh ephemeral key pair per wrap. Raises KeyingError when `publicKey` is not a raw
// uncompressed P-256 point on the curve.
std::vector<std::uint8_t> wrapDekForPublicKey(std::span<const std::uint8_t> dataKey,
                                              std::span<const std::uint8_t> publicKey);

// Raises KeyingError: "Wrapped DEK is empty.", "Wrapped DEK is malformed." (first byte not 65, or
// 78 bytes or fewer), "Could not unwrap the DEK (wrong key or corrupted data)." (which includes an
// ephemeral point that is not on the curve) and "Unwrapped DEK has the wrong length.".
SecretBytes unwrapDek(std::span<const std::uint8_t> wrapped, const PrivateKey& privateKey);

} // namespace quorrel::security
