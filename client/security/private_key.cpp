// P-256 private keys over OpenSSL's EVP_PKEY.
#include "client/security/private_key.h"

#include "client/security/crypto_service.h"
#include "client/security/openssl_handles.h"

#include <cstring>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/x509.h>
#include <utility>

namespace quorrel::security {
namespace {

// Holds one reference to an OpenSSL P-256 key and converts it to and from its stored and public
// forms. Keys enter through generate or fromPkcs8, which hand their reference to the private
// constructor. Copies add a reference, moves leave a null handle behind, and the destructor drops
// what is held. Failures while generating or exporting raise CryptoUnavailable, whereas
// unacceptable input to fromPkcs8 gives nullopt.
constexpr int kCoordinateSize = 32;

// OpenSSL reports the curve as "prime256v1" even when the key was requested as "P-256", so the
// comparison needs that name.
bool isP256(EVP_PKEY* key) {
  char group[32] = {};
  std::size_t length = 0;
  return EVP_PKEY_is_a(key, "EC") &&
         EVP_PKEY_get_group_name(key, group, sizeof group, &length) == 1 &&
         std::strcmp(group, "prime256v1") == 0;
}

struct BignumFree {
  void operator()(BIGNUM* number) const { BN_free(number); }
};

} // namespace

PrivateKey PrivateKey::generate() {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  if (!key) throw CryptoUnavailable{};
  return PrivateKey(key);
}

std::optional<PrivateKey> PrivateKey::fromPkcs8(std::span<const std::uint8_t> der) {
  if (der.empty()) return std::nullopt;
  const unsigned char* cursor = der.data();
  OpensslPtr<PKCS8_PRIV_KEY_INFO> info(
      d2i_PKCS8_PRIV_KEY_INFO(nullptr, &cursor, static_cast<long>(der.size())));
  // Parsing moves the cursor past what it consumed; stopping short of the end means there are
  // trailing bytes.
  if (!info || cursor != der.data() + der.size()) return std::nullopt;
  OpensslPtr<EVP_PKEY> key(EVP_PKCS82PKEY(info.get()));
  if (!key || !isP256(key.get())) return std::nullopt;
  // A scalar out of range, or a stored public point that does not belong to it, is damage.
  OpensslPtr<EVP_PKEY_CTX> check(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  if (!check || EVP_PKEY_check(check.get()) != 1) return std::nullopt;
  // release passes the sole reference on, so the smart pointer does not free it as well.
  return PrivateKey(key.release());
}

PrivateKey::PrivateKey(const PrivateKey& other) : key_(other.key_) {
  if (key_) EVP_PKEY_up_ref(key_);
}

PrivateKey::PrivateKey(PrivateKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}

// Taking the argument by value serves both copy and move assignment; after the swap, the old key
// is freed along with the parameter.
PrivateKey& PrivateKey::operator=(PrivateKey other) noexcept {
  std::swap(key_, other.key_);
  return *this;
}

PrivateKey::~PrivateKey() {
  EVP_PKEY_free(key_);
}

SecretBytes PrivateKey::pkcs8() const {
  OpensslPtr<PKCS8_PRIV_KEY_INFO> info(EVP_PKEY2PKCS8(key_));
  if (!info) throw CryptoUnavailable{};
  // With a null output this call only measures, so the buffer can be allocated at its exact size.
  const int length = i2d_PKCS8_PRIV_KEY_INFO(info.get(), nullptr);
  if (length <= 0) throw CryptoUnavailable{};
  SecretBytes der(static_cast<std::size_t>(length));
  // The encoder advances the pointer it is given, hence a separate cursor.
  unsigned char* cursor = der.data();
  if (i2d_PKCS8_PRIV_KEY_INFO(info.get(), &cursor) != length) throw CryptoUnavailable{};
  return der;
}

std::vector<std::uint8_t> PrivateKey::publicKey() const {
  // Built from the coordinates: an imported key may carry its point in compressed form.
  BIGNUM* x = nullptr;
  BIGNUM* y = nullptr;
  const bool found = EVP_PKEY_get_bn_param(key_, OSSL_PKEY_PARAM_EC_PUB_X, &x) == 1 &&
                     EVP_PKEY_get_bn_param(key_, OSSL_PKEY_PARAM_EC_PUB_Y, &y) == 1;
  // Ownership is taken before the checks, so either number is freed even if the other lookup
  // failed or the throw below is reached.
  std::unique_ptr<BIGNUM, BignumFree> ownedX(x);
  std::unique_ptr<BIGNUM, BignumFree> ownedY(y);
  std::vector<std::uint8_t> point(kRawPublicKeySize);
  point[0] = 0x04;
  // Padding keeps each coordinate at 32 bytes even when its leading bytes are zero: X fills bytes
  // 1 to 32 and Y 33 to 64.
  if (!found || BN_bn2binpad(x, point.data() + 1, kCoordinateSize) != kCoordinateSize ||
      BN_bn2binpad(y, point.data() + 1 + kCoordinateSize, kCoordinateSize) != kCoordinateSize) {
    throw CryptoUnavailable{};
  }
  return point;
}

} // namespace quorrel::security
