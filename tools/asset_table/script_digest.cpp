// SHA-256 and base64 through OpenSSL.
#include "tools/asset_table/script_digest.h"

#include <array>
#include <openssl/evp.h>
#include <stdexcept>

namespace quorrel::tools {

// Hashes the script's exact bytes and returns the digest in the single-quoted form that a content
// security policy lists.
std::string scriptDigest(std::string_view script) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int digestSize = 0;
  if (EVP_Digest(script.data(), script.size(), digest.data(), &digestSize, EVP_sha256(), nullptr) !=
      1)
    throw std::runtime_error("SHA-256 failed");
  // The 32 digest bytes become 44 characters, and EVP_EncodeBlock adds a null that its returned
  // length leaves out.
  std::array<unsigned char, 64> base64{};
  const int base64Size =
      EVP_EncodeBlock(base64.data(), digest.data(), static_cast<int>(digestSize));
  return "'sha256-" + std::string(reinterpret_cast<const char*>(base64.data()), base64Size) + "'";
}

} // namespace quorrel::tools
