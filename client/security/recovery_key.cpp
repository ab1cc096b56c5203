// Fingerprints of the service's recovery public key.
#include "client/security/recovery_key.h"

#include "client/security/byte_encoding.h"
#include "client/security/crypto_service.h"
#include "client/security/keying_error.h"

#include <array>
#include <openssl/evp.h>

namespace quorrel::security {

namespace {
// Computes a short fingerprint of a recovery public key and uses such fingerprints to tell whether
// a server copy was sealed to a different key. Both sides of the comparison must be made the same
// way, so changing this length would make existing fingerprints mismatch.
constexpr std::size_t kFingerprintBytes = 8;
} // namespace

std::string recoveryKeyFingerprint(std::span<const std::uint8_t> publicKey) {
  return withCryptoService<KeyingError>([&] {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(publicKey.data(), publicKey.size(), digest.data(), &length, &sha256(),
                   nullptr) != 1)
      throw CryptoUnavailable{};
    return encodeHex(std::span(digest.data(), kFingerprintBytes));
  });
}

bool sealedToOtherRecoveryKey(const ServerCopyRecord& copy,
                              const std::optional<std::string>& currentFingerprint) {
  // The reported flag is tested before the values because an absent fingerprint compares unequal
  // to a present one and would otherwise count as a mismatch.
  return copy.tier == "recoverable" && copy.dekWrapped.has_value() &&
         currentFingerprint.has_value() && copy.serverKeyFingerprintReported &&
         copy.serverKeyFingerprint != currentFingerprint;
}

} // namespace quorrel::security
