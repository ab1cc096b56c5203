// UTF-8 checking and repair by the decoding rules of the WHATWG Encoding Standard.
#include "client/security/utf8_text.h"

#include <cstdint>
#include <cstring>

namespace quorrel::security {
namespace {

// Finds the first malformed UTF-8 sequence in a text and, if there is one, builds a repaired copy.
// Both conversions return their input unchanged when the scan reaches the end; otherwise they pass
// the offset to repair, which copies the good prefix and continues sequence by sequence. They
// differ in how repair treats surrogates written as three bytes: encoding joins or replaces them
// as units, decoding handles them as malformed bytes.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence at `at`, or 0 when it is malformed; `subpart` receives
// the length of the maximal subpart to replace (at least 1).
std::size_t sequenceAt(std::string_view bytes, std::size_t at, std::size_t& subpart) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  std::size_t needed = 0;
  // These bounds apply to the second byte. E0 and F0 raise the lower one to refuse overlong forms,
  // ED lowers the upper one to refuse surrogates, and F4 lowers it to stay within U+10FFFF.
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead < 0x80) {
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    subpart = 1;
    return 0;
  }
  // Counts the accepted bytes, lead included. For E2 82 41, two more bytes are needed but 41 is
  // out of range, so the loop stops at 2: E2 82 becomes one replacement and 41 is read on its own.
  std::size_t length = 1;
  for (; length <= needed; ++length) {
    if (at + length >= bytes.size()) break;
    const auto next = static_cast<unsigned char>(bytes[at + length]);
    if (next < lower || next > upper) break;
    lower = 0x80;
    upper = 0xBF;
  }
  if (length > needed) return length;
  subpart = length;
  return 0;
}

// The offset of the first malformed sequence, or the size when there is none.
std::size_t firstMalformed(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Documents are mostly ASCII: skip it eight bytes at a time.
    while (at + 8 <= bytes.size()) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      // The mask tests the top bit of each byte, so the result does not depend on byte order.
      if (word & 0x8080808080808080ull) break;
      at += 8;
    }
    // The skip can end exactly at the end of the text, where sequenceAt would read past it.
    if (at >= bytes.size()) break;
    std::size_t subpart = 0;
    const std::size_t length = sequenceAt(bytes, at, subpart);
    if (length == 0) return at;
    at += length;
  }
  return bytes.size();
}

// A WTF-8 surrogate: ED A0..BF 80..BF; `high` tells which half.
bool surrogateAt(std::string_view bytes, std::size_t at, bool& high) {
  if (at + 3 > bytes.size() || static_cast<unsigned char>(bytes[at]) != 0xED) return false;
  const auto second = static_cast<unsigned char>(bytes[at + 1]);
  const auto third = static_cast<unsigned char>(bytes[at + 2]);
  if (second < 0xA0 || second > 0xBF || third < 0x80 || third > 0xBF) return false;
  high = second < 0xB0;
  return true;
}

// For a lone surrogate ED A0 80, FromWtf8 writes one U+FFFD, while Malformed writes three, since
// none of its bytes can join a valid sequence.
enum class Surrogates { FromWtf8, Malformed };

std::string repair(std::string_view bytes, std::size_t start, Surrogates surrogates) {
  std::string out;
  out.reserve(bytes.size() + 16);
  out.append(bytes.substr(0, start));
  std::size_t at = start;
  while (at < bytes.size()) {
    bool high = false;
    if (surrogates == Surrogates::FromWtf8 && surrogateAt(bytes, at, high)) {
      bool nextHigh = true;
      if (high && surrogateAt(bytes, at + 3, nextHigh) && !nextHigh) {
        // Each half carries ten bits. ED A0 BD ED B8 80 gives 0x3D and 0x200, so the code is
        // 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
        const char32_t highBits = ((bytes[at + 1] & 0x0F) << 6) | (bytes[at + 2] & 0x3F);
        const char32_t lowBits = ((bytes[at + 4] & 0x0F) << 6) | (bytes[at + 5] & 0x3F);
        const char32_t code = 0x10000 + (highBits << 10) + lowBits;
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
        at += 6;
      } else {
        out.append(kReplacement);
        // Steps over this half alone, so whatever follows an unpaired high surrogate is examined
        // in its own right.
        at += 3;
      }
      continue;
    }
    std::size_t subpart = 0;
    const std::size_t length = sequenceAt(bytes, at, subpart);
    if (length == 0) {
      out.append(kReplacement);
      at += subpart;
    } else {
      out.append(bytes.substr(at, length));
      at += length;
    }
  }
  return out;
}

} // namespace

bool isWellFormedUtf8(std::string_view bytes) {
  return firstMalformed(bytes) == bytes.size();
}

std::string encodeUtf8(std::string_view text) {
  const std::size_t malformed = firstMalformed(text);
  if (malformed == text.size()) return std::string(text);
  return repair(text, malformed, Surrogates::FromWtf8);
}

// Takes the bytes by value so that well-formed input can be moved to the result without a copy.
std::string decodeUtf8(std::string bytes) {
  const std::size_t malformed = firstMalformed(bytes);
  if (malformed == bytes.size()) return bytes;
  return repair(bytes, malformed, Surrogates::Malformed);
}

} // namespace quorrel::security
