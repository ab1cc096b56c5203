// Wrapping a private key or a byte string under an AES key.
#include "client/security/key_wrapping.h"

#include "client/security/aes_gcm.h"
#include "client/security/crypto_service.h"
#include "client/security/keying_error.h"

namespace quorrel::security {

// Seals key material under an AES key and opens it again, as a matched pair for private keys and
// another for plain byte strings. Sealing hands the bytes to sealWithFreshIv; opening checks the
// length first, then decrypts, and the private-key path also parses the result. Failures surface
// as KeyingError.
std::vector<std::uint8_t> wrapPrivateKey(const PrivateKey& privateKey, const AesKey& kek) {
  return withCryptoService<KeyingError>(
      [&] { return sealWithFreshIv(AesKeyAccess::bytes(kek), privateKey.pkcs8()); });
}

PrivateKey unwrapPrivateKey(std::span<const std::uint8_t> wrapped, const AesKey& kek) {
  // Twelve bytes would be an iv with nothing behind it; 13 pass this check and go on to
  // openWithIv.
  if (wrapped.size() <= kGcmIvSize) throw KeyingError("Wrapped private key is too short.");
  return withCryptoService<KeyingError>([&] {
    const auto der = openWithIv(AesKeyAccess::bytes(kek), wrapped);
    // A failed decryption and a failed parse both end as an empty optional, so they share one
    // message.
    auto key = der ? PrivateKey::fromPkcs8(*der) : std::nullopt;
    if (!key) {
      throw KeyingError("Could not unwrap the private key (wrong password or corrupted data).");
    }
    return std::move(*key);
  });
}

std::vector<std::uint8_t> wrapBytes(std::span<const std::uint8_t> bytes, const AesKey& key) {
  return withCryptoService<KeyingError>(
      [&] { return sealWithFreshIv(AesKeyAccess::bytes(key), bytes); });
}

SecretBytes unwrapBytes(std::span<const std::uint8_t> wrapped, const AesKey& key) {
  if (wrapped.size() <= kGcmIvSize) throw KeyingError("Wrapped blob is too short.");
  return withCryptoService<KeyingError>([&] {
    auto bytes = openWithIv(AesKeyAccess::bytes(key), wrapped);
    if (!bytes) throw KeyingError("Could not unwrap (wrong key or corrupted data).");
    // Moving hands over the decrypted buffer instead of making a second copy of the secret.
    return std::move(*bytes);
  });
}

} // namespace quorrel::security
