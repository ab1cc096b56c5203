// Random UUIDs, test ids and ids derived from import keys.
#include "client/core/ids.h"

#include "client/core/js_text.h"
#include "client/core/random.h"

#include <cstdio>

namespace quorrel {
namespace {

// Produces record ids as UUID text, either from random bytes or from a hash of an import key.
// newId is the usual way in and uses the replacement source when one is set, otherwise random
// UUIDs. idFromImportKey bypasses both sources, so its result depends only on the key.
constexpr char kHex[] = "0123456789abcdef";

std::string formatUuid(const std::uint8_t bytes[16]) {
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0xF];
  }
  return text;
}

// Not owned and never deleted here; whoever sets a source must keep it alive until it is replaced
// or reset.
IdSource* replacementIds = nullptr;

} // namespace

std::string uuidV4(RandomSource& random) {
  std::uint8_t bytes[16];
  random.fill(bytes);
  // Puts 4, the version, in the high half of byte 6 and keeps the four random bits below it.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  // Sets the top two bits to 10, the UUID variant, so the digit is 8, 9, a or b.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return formatUuid(bytes);
}

std::string RandomIdSource::newId() {
  return uuidV4(randomSource());
}

std::string SequentialIdSource::newId() {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "00000000-0000-4000-8000-%012llx",
                static_cast<unsigned long long>(next_++));
  return buffer;
}

std::string newId() {
  static RandomIdSource random;
  return replacementIds ? replacementIds->newId() : random.newId();
}

void setIdSource(IdSource* replacement) {
  replacementIds = replacement;
}

std::array<std::uint32_t, 4> cyrb128(std::string_view utf8) {
  std::uint32_t h1 = 1779033703u, h2 = 3144134277u, h3 = 1013904242u, h4 = 2773480762u;
  // Each step uses words already changed in the same round: h4 mixes in the new h1. Reordering
  // these lines, or hashing bytes instead of UTF-16 units, would change the ids of items imported
  // earlier.
  for (char16_t unit : toUtf16(utf8)) {
    const std::uint32_t k = unit;
    h1 = h2 ^ ((h1 ^ k) * 597399067u);
    h2 = h3 ^ ((h2 ^ k) * 2869860233u);
    h3 = h4 ^ ((h3 ^ k) * 951274213u);
    h4 = h1 ^ ((h4 ^ k) * 2716044179u);
  }
  h1 = (h3 ^ (h1 >> 18)) * 597399067u;
  h2 = (h4 ^ (h2 >> 22)) * 2869860233u;
  h3 = (h1 ^ (h3 >> 17)) * 951274213u;
  h4 = (h2 ^ (h4 >> 19)) * 2716044179u;
  h1 ^= h2 ^ h3 ^ h4;
  h2 ^= h1;
  h3 ^= h1;
  h4 ^= h1;
  return {h1, h2, h3, h4};
}

std::string idFromImportKey(std::string_view key) {
  const auto words = cyrb128(key);
  char hex[33];
  std::snprintf(hex, sizeof hex, "%08x%08x%08x%08x", words[0], words[1], words[2], words[3]);
  const std::string_view digits(hex, 32);
  // Digit 13 becomes the version nibble 8; digit 17 keeps its low two bits under the variant 10xx.
  const int variantSource = digits[16] <= '9' ? digits[16] - '0' : digits[16] - 'a' + 10;
  std::string id;
  id.reserve(36);
  id.append(digits.substr(0, 8)).append("-");
  // Digit 12, counting from 0, is skipped and the literal 8 takes its place.
  id.append(digits.substr(8, 4)).append("-8");
  id.append(digits.substr(13, 3)).append("-");
  // For example, 'e' is 14; 14 & 3 is 2, and 2 | 8 is 10, written as 'a'.
  id += kHex[(variantSource & 3) | 8];
  id.append(digits.substr(17, 3)).append("-");
  id.append(digits.substr(20, 12));
  return id;
}

} // namespace quorrel
