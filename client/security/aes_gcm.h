// AES-256-GCM (12-byte nonce, 16-byte tag) and the nonce-then-ciphertext form of wrapped keys.
#pragma once

#include "client/security/secret_bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorrel::security {

inline constexpr std::size_t kAesKeySize = 32;
inline constexpr std::size_t kGcmIvSize = 12;
inline constexpr std::size_t kGcmTagSize = 16;

// Writes the ciphertext of `plain` followed by its tag to `out`, which holds plain.size() + 16
// bytes. `key` is 32 bytes and `iv` 12. Throws CryptoUnavailable.
void encryptAesGcm(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                   std::span<const std::uint8_t> plain, std::span<std::uint8_t> out);

// Decrypts ciphertext-with-tag into `out` (sealed.size() - 16 bytes). False when the tag does not
// verify, the value is shorter than a tag, or anything else fails: callers cannot tell a wrong key
// from damaged bytes, and nothing is decrypted without a verified tag.
bool decryptAesGcm(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                   std::span<const std::uint8_t> sealed, std::span<std::uint8_t> out);

// A fresh random iv, then the ciphertext with its tag.
std::vector<std::uint8_t> sealWithFreshIv(std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> plain);

// Opens what sealWithFreshIv made; nullopt when it does not decrypt.
std::optional<SecretBytes> openWithIv(std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> wrapped);

} // namespace quorrel::security
