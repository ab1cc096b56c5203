// Key ids between their text and byte forms.
#include "client/security/key_id.h"

#include "client/security/keying_error.h"

namespace quorrel::security {
namespace {

// Converts key ids between UUID text and 16 bytes. Parsing skips hyphens wherever they stand and
// packs the digits two to a byte, with -1 from hexValue marking a character that is no digit.
// Formatting always writes lower case with hyphens, so a round trip from text normalises it.
int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

} // namespace

KeyId keyIdFromText(std::string_view text) {
  KeyId id{};
  std::size_t digits = 0;
  for (char character : text) {
    if (character == '-') continue;
    const int value = hexValue(character);
    // A non-hexadecimal digit is refused rather than read as zero: it would name another key.
    if (value < 0 || digits == 2 * kKeyIdSize)
      throw KeyingError("Invalid UUID: " + std::string(text));
    // The first digit of a pair fills the high half and the second is ORed in: "6f" gives 0x60,
    // then 0x6f. The check above keeps the index below 16.
    id[digits / 2] = static_cast<std::uint8_t>(digits % 2 ? id[digits / 2] | value : value << 4);
    ++digits;
  }
  // Catches too few digits, empty text included; a 33rd digit was already refused in the loop.
  if (digits != 2 * kKeyIdSize) throw KeyingError("Invalid UUID: " + std::string(text));
  return id;
}

std::string keyIdToText(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kKeyIdSize) {
    throw KeyingError("A key id is 16 bytes, got " + std::to_string(bytes.size()) + ".");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // Hyphens before bytes 4, 6, 8 and 10 make the 8-4-4-4-12 groups: 32 digits and 4 hyphens, 36
    // characters.
    if (at == 4 || at == 6 || at == 8 || at == 10) text += '-';
    text += kHex[bytes[at] >> 4];
    text += kHex[bytes[at] & 0xF];
  }
  return text;
}

} // namespace quorrel::security
