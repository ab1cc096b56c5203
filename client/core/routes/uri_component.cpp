// encodeURIComponent over UTF-8 bytes.
#include "client/core/routes/uri_component.h"

namespace quorrel::routes {
namespace {

// Encodes byte by byte without decoding characters, so a two-byte letter becomes two escapes: é,
// stored as C3 A9, gives `%C3%A9`.
bool keptAsIs(unsigned char byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9'))
    return true;
  return std::string_view("-_.!~*'()").find(static_cast<char>(byte)) != std::string_view::npos;
}

} // namespace

std::string encodeUriComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char character : text) {
    // Where char is signed, 0xC3 would be negative and the shift below would index before kHex.
    const auto byte = static_cast<unsigned char>(character);
    if (keptAsIs(byte)) {
      encoded += character;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

} // namespace quorrel::routes
