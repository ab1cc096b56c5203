// Key-material buffers wiped with OPENSSL_cleanse, which the compiler cannot optimise away.
#include "client/security/secret_bytes.h"

#include <algorithm>
#include <openssl/crypto.h>
#include <utility>

namespace quorrel::security {

// Owns a heap buffer for secrets and wipes it before the memory is released. The constructors
// allocate once, and both the destructor and move assignment go through clear. An empty value has
// a null pointer and size zero, a pairing that moves and clear preserve.
SecretBytes::SecretBytes(std::size_t size)
    : bytes_(size ? std::make_unique<std::uint8_t[]>(size) : nullptr), size_(size) {}

SecretBytes::SecretBytes(std::span<const std::uint8_t> bytes) : SecretBytes(bytes.size()) {
  std::copy(bytes.begin(), bytes.end(), bytes_.get());
}

SecretBytes::SecretBytes(const SecretBytes& other) : SecretBytes(other.span()) {}

SecretBytes::SecretBytes(SecretBytes&& other) noexcept
    : bytes_(std::move(other.bytes_)), size_(std::exchange(other.size_, 0)) {}

SecretBytes& SecretBytes::operator=(const SecretBytes& other) {
  // The copy is built first, so a failed allocation leaves the current bytes untouched.
  if (this != &other) *this = SecretBytes(other);
  return *this;
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
  if (this != &other) {
    // Replacing the pointer alone would free the old buffer unwiped.
    clear();
    bytes_ = std::move(other.bytes_);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

SecretBytes::~SecretBytes() {
  clear();
}

void SecretBytes::clear() {
  // Wiping needs both the pointer and the size, so it comes before either is reset.
  if (bytes_) OPENSSL_cleanse(bytes_.get(), size_);
  bytes_.reset();
  size_ = 0;
}

} // namespace quorrel::security
