// A P-256 private key for key agreement, exportable as PKCS#8 so it can be re-wrapped.
#pragma once

#include "client/security/secret_bytes.h"

#include <cstdint>
#include <openssl/types.h>
#include <optional>
#include <span>
#include <vector>

namespace quorrel::security {

inline constexpr std::size_t kRawPublicKeySize = 65;

// Copies share one immutable OpenSSL key; the key's scalar is wiped when the last copy is dropped.
class PrivateKey {
public:
  // A fresh key from OpenSSL's secure generator. Throws CryptoUnavailable.
  static PrivateKey generate();
  // A PKCS#8 DER private key on P-256 (the public point may be absent); nullopt for anything else,
  // including trailing bytes.
  static std::optional<PrivateKey> fromPkcs8(std::span<const std::uint8_t> der);

  PrivateKey(const PrivateKey& other);
  PrivateKey(PrivateKey&& other) noexcept;
  PrivateKey& operator=(PrivateKey other) noexcept;
  ~PrivateKey();

  // The PKCS#8 DER form, as stored (wrapped) on the service. Throws CryptoUnavailable.
  SecretBytes pkcs8() const;
  // The uncompressed public point: 0x04, X, Y. Throws CryptoUnavailable.
  std::vector<std::uint8_t> publicKey() const;

  EVP_PKEY* handle() const { return key_; }

private:
  explicit PrivateKey(EVP_PKEY* key) : key_(key) {}
  EVP_PKEY* key_ = nullptr;
};

} // namespace quorrel::security
