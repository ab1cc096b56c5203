// PBKDF2-HMAC-SHA-256 through OpenSSL.
#include "client/security/kek.h"

#include "client/core/js_text.h"
#include "client/core/random.h"
#include "client/security/crypto_service.h"
#include "client/security/keying_error.h"

#include <cmath>
#include <openssl/evp.h>
#include <string>

namespace quorrel::security {

std::array<std::uint8_t, kKekSaltSize> newKekSalt() {
  std::array<std::uint8_t, kKekSaltSize> salt;
  randomSource().fill(salt);
  return salt;
}

AesKey deriveKek(std::string_view password, std::span<const std::uint8_t> salt, double iterations) {
  if (!(iterations >= 1 && iterations <= kMaximumKdfIterations)) {
    throw KeyingError("kdfIterations must be between 1 and " +
                      std::to_string(kMaximumKdfIterations) + ", got " +
                      jsNumberToString(iterations) + ".");
  }
  return withCryptoService<KeyingError>([&] {
    SecretBytes derived(32);
    // This entry point leaves out the provider's minimum-strength checks, which would refuse the
    // short salts and low counts that stored keys may legitimately carry.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), static_cast<int>(std::trunc(iterations)),
                          &sha256(), static_cast<int>(derived.size()), derived.data()) != 1) {
      throw CryptoUnavailable{};
    }
    return AesKey(derived.span().first<32>());
  });
}

} // namespace quorrel::security
