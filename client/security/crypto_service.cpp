// Fetches the algorithms once; the fetched objects live for the whole program.
#include "client/security/crypto_service.h"

namespace quorrel::security {

const EVP_CIPHER& aes256Gcm() {
  static const EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
  if (!cipher) throw CryptoUnavailable{};
  return *cipher;
}

const EVP_MD& sha256() {
  static const EVP_MD* const digest = EVP_MD_fetch(nullptr, "SHA2-256", nullptr);
  if (!digest) throw CryptoUnavailable{};
  return *digest;
}

EVP_KDF& hkdf() {
  static EVP_KDF* const function = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
  if (!function) throw CryptoUnavailable{};
  return *function;
}

} // namespace quorrel::security
