// Decoding statement bytes to UTF-8.
#include "client/money/import/text_encoding.h"

#include <array>
#include <cstdint>

namespace quorrel::statement {
namespace {

// Windows-1252's 0x80..0x9F; the five unassigned bytes map to U+FFFD.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0xFFFD};

// Turns the raw bytes of a statement into UTF-8 and reports which encoding was used. decodeText
// looks for a byte-order mark first, then follows the declared encoding, and checks undeclared or
// UTF-8 input with isValidUtf8 before falling back to Windows-1252. Both converters build their
// output through appendCodePoint, which picks one to four bytes by the size of the code point and
// expects callers to have replaced surrogates already.
void appendCodePoint(std::string& out, std::uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

std::string utf16ToUtf8(std::string_view bytes, bool littleEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unitAt = [&](std::size_t index) -> std::uint32_t {
    const auto first = static_cast<unsigned char>(bytes[index]);
    const auto second = static_cast<unsigned char>(bytes[index + 1]);
    return littleEndian ? (second << 8 | first) : (first << 8 | second);
  };
  // Steps by two-byte units; the bound index + 1 keeps unitAt inside the text, so an odd last byte
  // is dropped.
  for (std::size_t index = 0; index + 1 < bytes.size(); index += 2) {
    std::uint32_t unit = unitAt(index);
    // A high surrogate needs a whole second unit after it, hence index + 3. The pair D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra step skips the low half.
    if (unit >= 0xD800 && unit < 0xDC00 && index + 3 < bytes.size()) {
      const std::uint32_t low = unitAt(index + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        appendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        index += 2;
        continue;
      }
    }
    // A surrogate without its partner has no UTF-8 form, so it becomes U+FFFD and decoding goes on
    // with the next unit.
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
    appendCodePoint(out, unit);
  }
  return out;
}

} // namespace

std::string_view encodingName(TextEncoding encoding) {
  switch (encoding) {
  case TextEncoding::Utf8:
    return "utf-8";
  case TextEncoding::Utf16LittleEndian:
    return "utf-16le";
  case TextEncoding::Utf16BigEndian:
    return "utf-16be";
  case TextEncoding::Windows1252:
    return "windows-1252";
  }
  return "utf-8";
}

bool isValidUtf8(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::size_t index = 0;
  while (index < size) {
    const unsigned char lead = data[index];
    if (lead < 0x80) {
      ++index;
      continue;
    }
    std::size_t length = 0;
    std::uint32_t point = 0;
    // C0 and C1 are left out because they could only start an overlong form of an ASCII character;
    // leads above F4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid, and this test must precede the reads
    // below.
    if (index + length > size) return false;
    for (std::size_t next = 1; next < length; ++next) {
      const unsigned char byte = data[index + next];
      if ((byte & 0xC0) != 0x80) return false;
      point = point << 6 | (byte & 0x3F);
    }
    // Rejects what the lead byte alone can't rule out: E0 80 80 decodes to 0, which is overlong,
    // F4 90 80 80 to 0x110000, and ED A0 80 to the surrogate D800.
    if ((length == 3 && point < 0x800) || (length == 4 && (point < 0x10000 || point > 0x10FFFF)) ||
        (point >= 0xD800 && point < 0xE000))
      return false;
    index += length;
  }
  return true;
}

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    // Only 0x80 to 0x9F differ from Latin-1 and need the table: 0x80 becomes U+20AC, written as E2
    // 82 AC. From 0xA0 up the byte is its own code point.
    if (value < 0x80)
      out += byte;
    else if (value < 0xA0)
      appendCodePoint(out, kHighControls[value - 0x80]);
    else
      appendCodePoint(out, value);
  }
  return out;
}

DecodedText decodeText(std::string_view bytes, TextEncoding declared) {
  // Marks are tested before the declared encoding and are cut off, so they never reach the text.
  if (bytes.starts_with("\xEF\xBB\xBF")) return {std::string(bytes.substr(3)), TextEncoding::Utf8};
  if (bytes.starts_with("\xFF\xFE"))
    return {utf16ToUtf8(bytes.substr(2), true), TextEncoding::Utf16LittleEndian};
  if (bytes.starts_with("\xFE\xFF"))
    return {utf16ToUtf8(bytes.substr(2), false), TextEncoding::Utf16BigEndian};
  switch (declared) {
  case TextEncoding::Windows1252:
    return {windows1252ToUtf8(bytes), TextEncoding::Windows1252};
  case TextEncoding::Utf16LittleEndian:
  case TextEncoding::Utf16BigEndian:
    return {utf16ToUtf8(bytes, declared == TextEncoding::Utf16LittleEndian), declared};
  case TextEncoding::Utf8:
    break;
  }
  // Declared UTF-8 is still verified. A lone E9 followed by a letter fails, so the whole text is
  // read as Windows-1252 and the result names that encoding.
  if (isValidUtf8(bytes)) return {std::string(bytes), TextEncoding::Utf8};
  return {windows1252ToUtf8(bytes), TextEncoding::Windows1252};
}

DecodedText decodeText(std::string_view bytes) {
  return decodeText(bytes, TextEncoding::Utf8);
}

} // namespace quorrel::statement
