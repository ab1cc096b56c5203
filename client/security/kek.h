// The key-encryption key: PBKDF2-HMAC-SHA-256 of the account password (or a recovery code).
#pragma once

#include "client/security/aes_key.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorrel::security {

inline constexpr int PBKDF2_ITERATIONS = 600000;
// Iteration counts above this come from damaged or hostile data, not from any client: deriving
// with them would hang the device.
inline constexpr int kMaximumKdfIterations = 10000000;
inline constexpr std::size_t kKekSaltSize = 16;

// 16 random bytes, stored beside the wrapped key as `kdfSalt`.
std::array<std::uint8_t, kKekSaltSize> newKekSalt();

// Derives from the password exactly as typed, UTF-8 encoded. `iterations` is taken as stored (a
// JSON number): a fraction is dropped, and a count below 1 or above ten million (or not a number)
// raises KeyingError before any work is done.
AesKey deriveKek(std::string_view password, std::span<const std::uint8_t> salt,
                 double iterations = PBKDF2_ITERATIONS);

} // namespace quorrel::security
