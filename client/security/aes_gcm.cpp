// AES-256-GCM over OpenSSL's EVP cipher interface.
#include "client/security/aes_gcm.h"

#include "client/core/random.h"
#include "client/security/crypto_service.h"
#include "client/security/openssl_handles.h"

#include <algorithm>

namespace quorrel::security {
namespace {

// OpenSSL counts lengths in int; larger inputs are fed in pieces.
constexpr std::size_t kPiece = 1u << 30;

OpensslPtr<EVP_CIPHER_CTX> newContext() {
  OpensslPtr<EVP_CIPHER_CTX> context(EVP_CIPHER_CTX_new());
  if (!context) throw CryptoUnavailable{};
  return context;
}

} // namespace

void encryptAesGcm(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                   std::span<const std::uint8_t> plain, std::span<std::uint8_t> out) {
  const EVP_CIPHER& cipher = aes256Gcm();
  // Sizes are checked before OpenSSL sees a pointer: it is not told how long these buffers are and
  // would run past a short one.
  if (key.size() != kAesKeySize || iv.size() != kGcmIvSize ||
      out.size() != plain.size() + kGcmTagSize) {
    throw CryptoUnavailable{};
  }
  auto context = newContext();
  if (!EVP_EncryptInit_ex2(context.get(), &cipher, key.data(), iv.data(), nullptr)) {
    throw CryptoUnavailable{};
  }
  std::size_t done = 0;
  while (done < plain.size()) {
    // A piece is at most 2^30, so it fits an int. A plain text of 2.5 GiB goes in as 1, 1 and 0.5
    // GiB; an empty one skips the loop and yields only the tag.
    const int piece = static_cast<int>(std::min(kPiece, plain.size() - done));
    int written = 0;
    if (!EVP_EncryptUpdate(context.get(), out.data() + done, &written, plain.data() + done,
                           piece)) {
      throw CryptoUnavailable{};
    }
    done += static_cast<std::size_t>(written);
  }
  int finalLength = 0;
  // The tag exists only once the final call has run, so these two keep their order. GCM has no
  // padding, so the final call adds no bytes and the tag follows the ciphertext directly.
  if (!EVP_EncryptFinal_ex(context.get(), out.data() + done, &finalLength) ||
      !EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kGcmTagSize,
                           out.data() + plain.size())) {
    throw CryptoUnavailable{};
  }
}

bool decryptAesGcm(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                   std::span<const std::uint8_t> sealed, std::span<std::uint8_t> out) {
  if (key.size() != kAesKeySize || iv.size() != kGcmIvSize || sealed.size() < kGcmTagSize ||
      out.size() != sealed.size() - kGcmTagSize) {
    return false;
  }
  const auto ciphertext = sealed.first(sealed.size() - kGcmTagSize);
  // OpenSSL takes the expected tag through a non-const pointer but does not write it.
  std::uint8_t tag[kGcmTagSize];
  std::copy(sealed.end() - kGcmTagSize, sealed.end(), tag);
  auto context = newContext();
  if (!EVP_DecryptInit_ex2(context.get(), &aes256Gcm(), key.data(), iv.data(), nullptr)) {
    return false;
  }
  std::size_t done = 0;
  while (done < ciphertext.size()) {
    const int piece = static_cast<int>(std::min(kPiece, ciphertext.size() - done));
    int written = 0;
    // This writes plain text to `out` before the tag has been checked, so a caller must discard
    // `out` when the result is false.
    if (!EVP_DecryptUpdate(context.get(), out.data() + done, &written, ciphertext.data() + done,
                           piece)) {
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  int finalLength = 0;
  // The expected tag has to be set before the final call, which is the one that compares it.
  return EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kGcmTagSize, tag) == 1 &&
         EVP_DecryptFinal_ex(context.get(), out.data() + done, &finalLength) == 1;
}

std::vector<std::uint8_t> sealWithFreshIv(std::span<const std::uint8_t> key,
                                          std::span<const std::uint8_t> plain) {
  std::vector<std::uint8_t> wrapped(kGcmIvSize + plain.size() + kGcmTagSize);
  // A view of the first 12 bytes of `wrapped`, so filling it also stores it. It needs new random
  // bytes for each call, because GCM loses its protection when a key meets the same iv twice. A
  // 32-byte key gives 12 + 32 + 16 = 60 bytes.
  const auto iv = std::span(wrapped).first(kGcmIvSize);
  randomSource().fill(iv);
  encryptAesGcm(key, iv, plain, std::span(wrapped).subspan(kGcmIvSize));
  return wrapped;
}

std::optional<SecretBytes> openWithIv(std::span<const std::uint8_t> key,
                                      std::span<const std::uint8_t> wrapped) {
  // Exactly 28 bytes can still open, as an empty plain text; 60 bytes leave 48 sealed and 32
  // plain.
  if (wrapped.size() < kGcmIvSize + kGcmTagSize) return std::nullopt;
  const auto sealed = wrapped.subspan(kGcmIvSize);
  SecretBytes plain(sealed.size() - kGcmTagSize);
  if (!decryptAesGcm(key, wrapped.first(kGcmIvSize), sealed, plain.span())) return std::nullopt;
  return plain;
}

} // namespace quorrel::security
