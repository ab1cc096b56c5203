// JavaScript's string and number conversions over ICU.
#include "client/core/js_text.h"

#include "client/core/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

namespace quorrel {
namespace {

// Reproduces JavaScript's trimming, case mapping, number parsing and UTF-16 lengths on UTF-8
// strings. decodeAt and appendCodePoint are the shared base: they read and write one code point at
// a time and let lone surrogates through, so text cut in the middle of a pair survives conversion
// both ways. Case mapping goes through UTF-16 and ICU only when the text is not plain ASCII.
// jsNumber trims first, then checks the whole text against JavaScript's grammar before a library
// routine computes the value.
bool isJsWhitespace(char32_t c) {
  switch (c) {
  case 0x09:
  case 0x0A:
  case 0x0B:
  case 0x0C:
  case 0x0D:
  case 0x20:
  case 0xA0:
  case 0xFEFF:
  case 0x2028:
  case 0x2029:
    return true;
  default:
    return c > 0x7F && u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
  }
}

// Decodes one character (WTF-8 aware) at `at`, returning its length; malformed bytes decode as
// U+FFFD of length 1.
std::size_t decodeAt(std::string_view text, std::size_t at, char32_t& out) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // A length of 0 marks a continuation byte in lead position, which the next test turns into
  // U+FFFD.
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || at + length > text.size()) {
    out = 0xFFFD;
    // Advancing by a single byte lets the caller pick up again at the next byte, and guarantees
    // that its loop moves forward.
    return 1;
  }
  // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      out = 0xFFFD;
      return 1;
    }
    value = (value << 6) | (next & 0x3F);
  }
  out = value;
  return length;
}

void appendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool isAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// A non-decimal integer literal's digits, rounded to the nearest double as JavaScript does.
double integerFromDigits(std::string_view digits, int bitsPerDigit) {
  std::uint64_t mantissa = 0;
  int exponent = 0;
  bool sticky = false;
  int bits = 0;
  for (char c : digits) {
    const int value = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    // Leading zeros are skipped so that they take up no room in the 64-bit mantissa.
    if (bits == 0 && value == 0) continue;
    if (bits + bitsPerDigit <= 64) {
      mantissa = (mantissa << bitsPerDigit) | static_cast<std::uint64_t>(value);
      // The first digit counts only its significant bits, so hex 1 adds one bit and hex 8 adds
      // four; later digits add their full width.
      bits = bits == 0 ? 64 - __builtin_clzll(mantissa) : bits + bitsPerDigit;
    } else {
      // The digit no longer fits. Its size is kept in the exponent, and whether any dropped digit
      // was nonzero is kept in sticky, which rounding needs to recognise an exact tie.
      sticky = sticky || value != 0;
      exponent += bitsPerDigit;
    }
  }
  // Up to 53 bits fit a double exactly, so no rounding is needed.
  if (bits <= 53) return std::ldexp(static_cast<double>(mantissa), exponent);
  // Round the top 53 bits to nearest, ties to even, counting every dropped bit.
  const int drop = bits - 53;
  const std::uint64_t kept = mantissa >> drop;
  const std::uint64_t rest = mantissa & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  std::uint64_t rounded = kept;
  // For 0x20000000000001 (2^53 + 1), drop is 1, rest equals half and kept is even, so it rounds
  // down to 2^53. Ending in 3 instead, kept is odd and the result rounds up to 2^53 + 4.
  if (rest > half || (rest == half && (sticky || (kept & 1)))) ++rounded;
  return std::ldexp(static_cast<double>(rounded), exponent + drop);
}

bool isDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

} // namespace

std::string jsTrim(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end) {
    char32_t c;
    const std::size_t length = decodeAt(text, begin, c);
    if (!isJsWhitespace(c)) break;
    begin += length;
  }
  while (end > begin) {
    std::size_t start = end - 1;
    // Steps back over continuation bytes to the start of the last character, since whitespace such
    // as U+00A0 or U+2028 takes several bytes.
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
      --start;
    char32_t c;
    decodeAt(text, start, c);
    if (!isJsWhitespace(c)) break;
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string jsLowerCase(std::string_view text) {
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
  }
  std::u16string units = toUtf16(text);
  // The false flag and explicit length make ICU alias the buffer instead of copying it, so units
  // must stay alive while string is in use.
  icu::UnicodeString string(false, units.data(), static_cast<int32_t>(units.size()));
  // The root locale keeps the result independent of the device's language; under Turkish rules,
  // "I" would become a dotless i.
  string.toLower(icu::Locale::getRoot());
  return fromUtf16(
      std::u16string_view(string.getBuffer(), static_cast<std::size_t>(string.length())));
}

std::string jsUpperCase(std::string_view text) {
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
  }
  std::u16string units = toUtf16(text);
  icu::UnicodeString string(false, units.data(), static_cast<int32_t>(units.size()));
  // The result can be longer than the input: "ß" becomes "SS".
  string.toUpper(icu::Locale::getRoot());
  return fromUtf16(
      std::u16string_view(string.getBuffer(), static_cast<std::size_t>(string.length())));
}

double jsNumber(std::string_view input) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  const std::string trimmed = jsTrim(input);
  std::string_view text = trimmed;
  // Empty or all-whitespace text is 0 in JavaScript, not NaN.
  if (text.empty()) return 0;
  // Needs at least one digit after the prefix, so "0x" alone falls through to the decimal scan and
  // ends as NaN. So does "-0x10", because a sign is not allowed before a prefix.
  if (text.size() > 2 && text[0] == '0') {
    const char prefix = static_cast<char>(text[1] | 0x20);
    const int bits = prefix == 'x' ? 4 : prefix == 'o' ? 3 : prefix == 'b' ? 1 : 0;
    if (bits != 0) {
      std::string_view digits = text.substr(2);
      for (char c : digits) {
        const int value = isDecimalDigit(c)                          ? c - '0'
                          : ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') ? (c | 0x20) - 'a' + 10
                                                                     : 99;
        // Rejects digits too large for the base, such as the 2 in "0b12"; 99 stands for any
        // character that is not a hex digit.
        if (value >= (1 << bits)) return kNaN;
      }
      return integerFromDigits(digits, bits);
    }
  }
  std::string_view body = text;
  bool negative = false;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    // The sign is removed here because std::from_chars does not accept a leading plus. It is
    // applied again at the end, so "-0" gives negative zero.
    body.remove_prefix(1);
  }
  if (body == "Infinity")
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  // DecimalDigits [. DecimalDigits] [ExponentPart], or . DecimalDigits [ExponentPart].
  std::size_t at = 0;
  std::size_t integerDigits = 0;
  while (at < body.size() && isDecimalDigit(body[at]))
    ++at, ++integerDigits;
  std::size_t fractionDigits = 0;
  if (at < body.size() && body[at] == '.') {
    ++at;
    while (at < body.size() && isDecimalDigit(body[at]))
      ++at, ++fractionDigits;
  }
  // One side of the point may be empty, so "5." and ".5" pass, but "." alone does not.
  if (integerDigits + fractionDigits == 0) return kNaN;
  if (at < body.size() && (body[at] == 'e' || body[at] == 'E')) {
    ++at;
    if (at < body.size() && (body[at] == '+' || body[at] == '-')) ++at;
    std::size_t exponentDigits = 0;
    while (at < body.size() && isDecimalDigit(body[at]))
      ++at, ++exponentDigits;
    if (exponentDigits == 0) return kNaN;
  }
  // Anything left over makes the whole text NaN, as with "12px". This scan also keeps out "inf"
  // and "nan", which the library parsers below would accept.
  if (at != body.size()) return kNaN;
  double value = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
  // When out of range, from_chars leaves value untouched, so strtod supplies JavaScript's result:
  // "1e400" becomes infinity.
  if (ec == std::errc::result_out_of_range || end != body.data() + body.size())
    value = std::strtod(std::string(body).c_str(), nullptr);
  return negative ? -value : value;
}

std::string jsNumberToString(double number) {
  return json::numberToString(number);
}

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Counts lead bytes without decoding. A four-byte character lies above U+FFFF and needs a
    // surrogate pair, hence 2.
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

std::string utf16Prefix(std::string_view text, std::size_t units) {
  std::size_t at = 0;
  std::size_t counted = 0;
  while (at < text.size() && counted < units) {
    char32_t c;
    const std::size_t length = decodeAt(text, at, c);
    const std::size_t width = c >= 0x10000 ? 2 : 1;
    if (counted + width > units) { // only the high surrogate fits
      std::string out(text.substr(0, at));
      // With "a" followed by U+1F600 and a limit of 2, the result is "a" plus the lone surrogate
      // U+D83D, matching how JavaScript cuts between code units.
      appendCodePoint(out, 0xD800 + ((c - 0x10000) >> 10));
      return out;
    }
    counted += width;
    at += length;
  }
  return std::string(text.substr(0, at));
}

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input, since no character needs more UTF-16 units than it has bytes.
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c;
    at += decodeAt(text, at, c);
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string fromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    char32_t c = text[at];
    // Joins a high surrogate only with a low one directly after it: D83D DE00 becomes U+1F600. The
    // extra step then skips the low half.
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[at + 1] - 0xDC00);
      ++at;
    }
    appendCodePoint(out, c); // a lone surrogate stays as WTF-8
  }
  return out;
}

} // namespace quorrel
