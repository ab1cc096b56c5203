// ECDH on P-256, HKDF-SHA-256 and AES-256-GCM for data keys addressed to a key pair.
#include "client/security/dek_wrap.h"

#include "client/security/aes_gcm.h"
#include "client/security/crypto_service.h"
#include "client/security/keying_error.h"
#include "client/security/openssl_handles.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>

namespace quorrel::security {
namespace {

// Seals a data key so that the holder of a P-256 private key can open it. Wrapping makes a
// throwaway key pair, agrees a secret with the recipient's public key, derives an AES key from it
// and stores the throwaway public point in front of the sealed key. Unwrapping reads that point,
// reaches the same AES key with the private key and opens the rest. Both directions use
// wrappingKey, so a change to its derivation makes existing wraps unreadable.
constexpr std::uint8_t kEphemeralKeyLength = 65;
constexpr std::size_t kIvOffset = 1 + kRawPublicKeySize;
constexpr std::size_t kCiphertextOffset = kIvOffset + kGcmIvSize;

// The point as a public key, or nullptr when it is not an uncompressed point on P-256.
OpensslPtr<EVP_PKEY> importPublicPoint(std::span<const std::uint8_t> raw) {
  // The size is tested first so that raw[0] exists; 0x04 marks the uncompressed form, in which
  // both coordinates follow.
  if (raw.size() != kRawPublicKeySize || raw[0] != 0x04) return nullptr;
  OpensslPtr<EVP_PKEY_CTX> context(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
  if (!context || EVP_PKEY_fromdata_init(context.get()) != 1) throw CryptoUnavailable{};
  char group[] = "prime256v1";
  const OSSL_PARAM parameters[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, group, 0),
      OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY,
                                        const_cast<std::uint8_t*>(raw.data()), raw.size()),
      OSSL_PARAM_construct_end()};
  EVP_PKEY* key = nullptr;
  // A refusal from here on is blamed on the bytes and returns nullptr, whereas failing to set up
  // the import above is a service failure and throws.
  if (EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY,
                        const_cast<OSSL_PARAM*>(parameters)) != 1) {
    return nullptr;
  }
  // Takes ownership at once, so that the throw and the early return below free the key.
  OpensslPtr<EVP_PKEY> imported(key);
  OpensslPtr<EVP_PKEY_CTX> check(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
  if (!check) throw CryptoUnavailable{};
  // Confirms that the point lies on the curve before a private key is used with it.
  if (EVP_PKEY_public_check(check.get()) != 1) return nullptr;
  return imported;
}

// The AES key both sides reach: HKDF-SHA-256 (empty salt) of the 256-bit ECDH shared secret.
// Empty when the agreement fails.
SecretBytes wrappingKey(EVP_PKEY* own, EVP_PKEY* peer) {
  OpensslPtr<EVP_PKEY_CTX> agreement(EVP_PKEY_CTX_new_from_pkey(nullptr, own, nullptr));
  if (!agreement) throw CryptoUnavailable{};
  std::size_t length = 0;
  // The derive call with a null buffer only reports the length needed; the second call writes the
  // secret.
  if (EVP_PKEY_derive_init(agreement.get()) != 1 ||
      EVP_PKEY_derive_set_peer(agreement.get(), peer) != 1 ||
      EVP_PKEY_derive(agreement.get(), nullptr, &length) != 1) {
    return {};
  }
  SecretBytes shared(length);
  if (EVP_PKEY_derive(agreement.get(), shared.data(), &length) != 1 || length != 32) return {};

  OpensslPtr<EVP_KDF_CTX> derivation(EVP_KDF_CTX_new(&hkdf()));
  if (!derivation) throw CryptoUnavailable{};
  char digest[] = "SHA256";
  // No salt parameter: HKDF then uses a hash-length block of zeros, the same as an empty salt.
  const OSSL_PARAM parameters[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, shared.data(), shared.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(kDekWrapInfo.data()),
                                        kDekWrapInfo.size()),
      OSSL_PARAM_construct_end()};
  SecretBytes key(kAesKeySize);
  if (EVP_KDF_derive(derivation.get(), key.data(), key.size(), parameters) != 1) {
    throw CryptoUnavailable{};
  }
  return key;
}

} // namespace

std::vector<std::uint8_t> wrapDekForPublicKey(std::span<const std::uint8_t> dataKey,
                                              std::span<const std::uint8_t> publicKey) {
  return withCryptoService<KeyingError>([&] {
    const auto recipient = importPublicPoint(publicKey);
    if (!recipient) throw KeyingError("The public key is not a P-256 public key.");
    const PrivateKey ephemeral = PrivateKey::generate();
    const SecretBytes key = wrappingKey(ephemeral.handle(), recipient.get());
    // The recipient's point has passed its checks by now, so an empty key is put down to the
    // service; unwrapDek blames the same result on the data.
    if (key.empty()) throw CryptoUnavailable{};
    const auto ephemeralPoint = ephemeral.publicKey();
    std::vector<std::uint8_t> wrapped;
    wrapped.reserve(kCiphertextOffset + dataKey.size() + kGcmTagSize);
    wrapped.push_back(kEphemeralKeyLength);
    wrapped.insert(wrapped.end(), ephemeralPoint.begin(), ephemeralPoint.end());
    // The sealed bytes begin with their own iv, so one append fills both the iv and the ciphertext
    // places: 1 + 65 + 12 + 32 + 16 = 126 bytes.
    const auto sealed = sealWithFreshIv(key, dataKey);
    wrapped.insert(wrapped.end(), sealed.begin(), sealed.end());
    return wrapped;
  });
}

SecretBytes unwrapDek(std::span<const std::uint8_t> wrapped, const PrivateKey& privateKey) {
  if (wrapped.empty()) throw KeyingError("Wrapped DEK is empty.");
  // More than 78 bytes makes the subspans below valid. Lengths from 79 to 93 pass this test but
  // leave fewer than the 28 bytes openWithIv needs, so they end in the "Could not unwrap" error.
  if (wrapped[0] != kEphemeralKeyLength || wrapped.size() <= kCiphertextOffset) {
    throw KeyingError("Wrapped DEK is malformed.");
  }
  return withCryptoService<KeyingError>([&] {
    const char* const failed = "Could not unwrap the DEK (wrong key or corrupted data).";
    const auto ephemeral = importPublicPoint(wrapped.subspan(1, kRawPublicKeySize));
    if (!ephemeral) throw KeyingError(failed);
    const SecretBytes key = wrappingKey(privateKey.handle(), ephemeral.get());
    if (key.empty()) throw KeyingError(failed);
    auto dataKey = openWithIv(key, wrapped.subspan(kIvOffset));
    if (!dataKey) throw KeyingError(failed);
    if (dataKey->size() != 32) throw KeyingError("Unwrapped DEK has the wrong length.");
    // The value inside the optional is not a plain local variable, so returning it without the
    // move would ask for a copy.
    return std::move(*dataKey);
  });
}

} // namespace quorrel::security
