// The platform's cryptography as this folder reaches it, and the one failure of the service itself.
#pragma once

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <string>
#include <string_view>

namespace quorrel::security {

// What every operation reports when the cryptography it needs cannot be had; nothing falls back
// to a weaker method.
inline constexpr std::string_view kCryptoUnavailableMessage =
    "WebCrypto (crypto.subtle) is unavailable in this runtime.";

// Thrown by the helpers of this folder; the public operations turn it into their own error kind.
struct CryptoUnavailable {};

// Runs `body`, reporting a missing or failing cryptography service as an `Error`.
template <class Error, class Body> auto withCryptoService(Body&& body) {
  try {
    return body();
  } catch (const CryptoUnavailable&) {
    throw Error(std::string(kCryptoUnavailableMessage));
  }
}

// The algorithms, fetched once from the default provider. Throw CryptoUnavailable when missing.
const EVP_CIPHER& aes256Gcm();
const EVP_MD& sha256();
EVP_KDF& hkdf();

} // namespace quorrel::security
