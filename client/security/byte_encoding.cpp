// Hexadecimal literals and Base64 for the key service.
#include "client/security/byte_encoding.h"

namespace quorrel::security {
namespace {

// Turns byte strings into text and back, as hexadecimal literals and as Base64. The encoders
// accept any bytes; the decoders look up each digit through the value helpers, whose -1 makes the
// whole decode return nullopt, so a caller never gets part of a value. The literal test runs the
// literal decoder itself, which keeps the two in agreement.
constexpr std::string_view kLiteralPrefix = "\\x";
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kBase64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int hexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

int base64Value(char character) {
  if (character >= 'A' && character <= 'Z') return character - 'A';
  if (character >= 'a' && character <= 'z') return character - 'a' + 26;
  if (character >= '0' && character <= '9') return character - '0' + 52;
  if (character == '+') return 62;
  if (character == '/') return 63;
  return -1;
}

bool isAsciiWhiteSpace(char character) {
  return character == ' ' || character == '\t' || character == '\n' || character == '\f' ||
         character == '\r';
}

} // namespace

std::string encodeHex(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(2 * bytes.size());
  for (std::uint8_t byte : bytes) {
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0xF];
  }
  return text;
}

std::string encodeByteLiteral(std::span<const std::uint8_t> bytes) {
  return std::string(kLiteralPrefix) + encodeHex(bytes);
}

bool isByteLiteral(std::string_view text) {
  return decodeByteLiteral(text).has_value();
}

std::optional<std::vector<std::uint8_t>> decodeByteLiteral(std::string_view text) {
  // A prefix with nothing after it is a valid literal and gives an empty vector, which is not the
  // same as nullopt.
  if (!text.starts_with(kLiteralPrefix)) return std::nullopt;
  std::string_view digits = text.substr(kLiteralPrefix.size());
  if (digits.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(digits.size() / 2);
  for (std::size_t at = 0; at < digits.size(); at += 2) {
    const int high = hexValue(digits[at]);
    const int low = hexValue(digits[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // Each digit fills four bits: "ab" gives 10 * 16 + 11 = 171.
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return bytes;
}

std::string encodeBase64(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    const std::uint32_t group =
        std::uint32_t{bytes[at]} << 16 | std::uint32_t{bytes[at + 1]} << 8 | bytes[at + 2];
    for (int shift = 18; shift >= 0; shift -= 6)
      text += kBase64Alphabet[(group >> shift) & 0x3F];
  }
  const std::size_t rest = bytes.size() - at;
  // One byte left over gives two characters and "==", two bytes give three and "=". The byte 0x4D
  // becomes "TQ==", and 0x4D 0x61 becomes "TWE="; the missing low bits count as zero.
  if (rest > 0) {
    std::uint32_t group = std::uint32_t{bytes[at]} << 16;
    if (rest == 2) group |= std::uint32_t{bytes[at + 1]} << 8;
    text += kBase64Alphabet[(group >> 18) & 0x3F];
    text += kBase64Alphabet[(group >> 12) & 0x3F];
    text += rest == 2 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
    text += '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
  std::string compact;
  compact.reserve(text.size());
  for (char character : text)
    if (!isAsciiWhiteSpace(character)) compact += character;
  // Padding counts only as the last one or two characters of a whole number of groups.
  if (compact.size() % 4 == 0) {
    // An equals sign that is not removed here fails the alphabet lookup below, so "TQ==" and "TQ"
    // are read but "TQ=" is refused.
    if (compact.ends_with("=="))
      compact.resize(compact.size() - 2);
    else if (compact.ends_with('='))
      compact.pop_back();
  }
  // A single character beyond the whole groups carries six bits, too few for a byte.
  if (compact.size() % 4 == 1) return std::nullopt;

  std::vector<std::uint8_t> bytes;
  bytes.reserve(compact.size() * 3 / 4);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char character : compact) {
    const int value = base64Value(character);
    if (value < 0) return std::nullopt;
    // At most 12 bits are waiting at this point, so the mask drops only bits already written out.
    // For "TWE", the buffer is 1238 with 12 bits after the W, and 1238 >> 4 gives 0x4D; after the
    // E ten bits wait, and the next byte is 0x61.
    buffer = (buffer << 6 | static_cast<std::uint32_t>(value)) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(buffer >> bits));
    }
  }
  // Bits left over after the last whole byte are dropped, as atob drops them.
  return bytes;
}

} // namespace quorrel::security
