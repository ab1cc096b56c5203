// Keys wrapped under an AES key: the password-wrapped private key and the plain byte wrap.
//
// `privateKeyWrapped` and the recovery copy of the data key both take this form: a 12-byte random
// iv followed by the AES-256-GCM ciphertext with its 16-byte tag.
#pragma once

#include "client/security/aes_key.h"
#include "client/security/private_key.h"
#include "client/security/secret_bytes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace quorrel::security {

// Wraps the key's PKCS#8 DER form.
std::vector<std::uint8_t> wrapPrivateKey(const PrivateKey& privateKey, const AesKey& kek);
// Raises KeyingError "Wrapped private key is too short." for 12 bytes or fewer, and "Could not
// unwrap the private key (wrong password or corrupted data)." when it does not decrypt or is not a
// P-256 key: a wrong password and damaged data cannot be told apart.
PrivateKey unwrapPrivateKey(std::span<const std::uint8_t> wrapped, const AesKey& kek);

std::vector<std::uint8_t> wrapBytes(std::span<const std::uint8_t> bytes, const AesKey& key);
// Raises KeyingError "Wrapped blob is too short." for 12 bytes or fewer, and "Could not unwrap
// (wrong key or corrupted data)." when it does not decrypt.
SecretBytes unwrapBytes(std::span<const std::uint8_t> wrapped, const AesKey& key);

} // namespace quorrel::security
