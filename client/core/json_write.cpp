// JSON text as JSON.stringify writes it, compact or indented by two spaces.
#include "client/core/json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quorrel::json {
namespace {

// 1: the byte is written as it stands; 0: it needs an escape or a closer look.
constexpr auto kPlainBytes = [] {
  struct Table {
    bool plain[256];
  } table{};
  // Bytes from 0x80 up are copied unchanged except 0xED, the lead byte of U+D000..U+DFFF in this
  // encoding, which is the one range that may hold a surrogate half.
  for (int byte = 0; byte < 256; ++byte)
    table.plain[byte] = byte >= 0x20 && byte != '"' && byte != '\\' && byte != 0xED;
  return table;
}();

constexpr char kHex[] = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, unsigned unit) {
  char escape[6] = {'\\',
                    'u',
                    kHex[(unit >> 12) & 0xF],
                    kHex[(unit >> 8) & 0xF],
                    kHex[(unit >> 4) & 0xF],
                    kHex[unit & 0xF]};
  out.append(escape, 6);
}

// A WTF-8 surrogate (ED A0..BF xx) at `at`, or 0.
unsigned surrogateAt(std::string_view text, std::size_t at) {
  // A sequence cut off by the end of the text counts as no surrogate, so callers may pass a
  // position at or past the end.
  if (at + 2 >= text.size() || static_cast<unsigned char>(text[at]) != 0xED) return 0;
  const auto second = static_cast<unsigned char>(text[at + 1]);
  const auto third = static_cast<unsigned char>(text[at + 2]);
  // After ED, a second byte below 0xA0 belongs to an ordinary character of U+D000..U+D7FF.
  if (second < 0xA0 || second > 0xBF || (third & 0xC0) != 0x80) return 0;
  // ED A0 BD gives 0xD000 | 0x800 | 0x3D = 0xD83D. The result lies in 0xD800..0xDFFF, so 0 is free
  // to mean "none".
  return 0xD000u | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
}

// Writes the four-byte UTF-8 form without checking, so the code point must be in
// 0x10000..0x10FFFF. A high and a low half joined always fall in that range.
void appendEncoded(std::string& out, unsigned codePoint) {
  out += static_cast<char>(0xF0 | (codePoint >> 18));
  out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (codePoint & 0x3F));
}

// JavaScript objects list keys that are array indices ("0".."4294967294", no leading zeros)
// first, in numeric order, before the others in insertion order.
std::optional<std::uint32_t> arrayIndex(const Value& name) {
  const char* text = name.GetString();
  const SizeType length = name.GetStringLength();
  // Ten digits at most keep the sum below under 10^10, so the 64-bit value cannot overflow before
  // the range check.
  if (length == 0 || length > 10 || text[0] < '0' || text[0] > '9') return std::nullopt;
  // "0" is an index but "01" is an ordinary key.
  if (text[0] == '0' && length > 1) return std::nullopt;
  std::uint64_t value = 0;
  for (SizeType i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  // 4294967295 still fits in 32 bits but is not an array index, so it stays among the
  // insertion-ordered keys.
  if (value > 4294967294u) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// Appends to a string it does not own, which must outlive the writer. Nesting is carried in the
// depth arguments, not in a field, so the writer has no state to restore after a nested value.
class Writer {
public:
  Writer(std::string& out, Indent indent) : out_(out), indented_(indent == Indent::TwoSpaces) {}

  // The depth is that of the line the value starts on. The first character goes wherever the
  // output stands; just the lines that follow inside a container are indented.
  void write(const Value& value, int depth) {
    switch (value.GetType()) {
    case rapidjson::kNullType:
      out_ += "null";
      break;
    case rapidjson::kFalseType:
      out_ += "false";
      break;
    case rapidjson::kTrueType:
      out_ += "true";
      break;
    case rapidjson::kStringType:
      appendQuoted(out_, std::string_view(value.GetString(), value.GetStringLength()));
      break;
    case rapidjson::kNumberType:
      writeNumber(value);
      break;
    case rapidjson::kArrayType:
      writeArray(value, depth);
      break;
    case rapidjson::kObjectType:
      writeObject(value, depth);
      break;
    }
  }

private:
  void writeNumber(const Value& value) {
    // Integers go through double as well, so one beyond 2^53 is rounded as a JavaScript number
    // would be.
    const double number = value.GetDouble();
    // JSON has no text for NaN or the infinities; JSON.stringify writes null for them.
    if (!std::isfinite(number))
      out_ += "null";
    else
      appendNumber(out_, number);
  }

  void newline(int depth) {
    if (!indented_) return;
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth) * 2, ' ');
  }

  void writeArray(const Value& array, int depth) {
    // An empty array stays on one line even when indented, as with JSON.stringify.
    if (array.Empty()) {
      out_ += "[]";
      return;
    }
    out_ += '[';
    bool first = true;
    for (const Value& element : array.GetArray()) {
      if (!first) out_ += ',';
      first = false;
      newline(depth + 1);
      write(element, depth + 1);
    }
    // The closing bracket returns to the container's own depth: [1] at depth 0 becomes "[", then "
    // 1", then "]" on three lines.
    newline(depth);
    out_ += ']';
  }

  // Index keys are gathered and sorted first, then a second pass writes the rest as stored. Keys
  // b, 10, a, 2 come out as 2, 10, b, a.
  void writeObject(const Value& object, int depth) {
    if (object.MemberCount() == 0) {
      out_ += "{}";
      return;
    }
    out_ += '{';
    bool first = true;
    // The pointers refer to the object's own members and hold because nothing changes the object
    // while it is written.
    std::vector<std::pair<std::uint32_t, const Value::Member*>> indexed;
    for (const auto& member : object.GetObject()) {
      if (auto index = arrayIndex(member.name)) indexed.emplace_back(*index, &member);
    }
    if (!indexed.empty()) {
      std::sort(indexed.begin(), indexed.end(),
                [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const auto& [index, member] : indexed)
        writeMember(*member, depth, first);
    }
    for (const auto& member : object.GetObject()) {
      // With no index keys found, the test on `indexed` saves parsing each name a second time.
      if (indexed.empty() || !arrayIndex(member.name)) writeMember(member, depth, first);
    }
    newline(depth);
    out_ += '}';
  }

  // `first` is shared by both passes of writeObject, so the comma between the last index key and
  // the first other key is written too.
  void writeMember(const Value::Member& member, int depth, bool& first) {
    if (!first) out_ += ',';
    first = false;
    newline(depth + 1);
    appendQuoted(out_, std::string_view(member.name.GetString(), member.name.GetStringLength()));
    out_ += indented_ ? ": " : ":";
    write(member.value, depth + 1);
  }

  std::string& out_;
  bool indented_;
};

} // namespace

// Plain bytes are not copied one by one: `runStart` marks the first byte not yet written, and a
// whole run is appended when a special byte or the end is reached.
void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  std::size_t runStart = 0;
  const std::size_t size = text.size();
  for (std::size_t at = 0; at < size; ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (kPlainBytes.plain[byte]) continue;
    out.append(text.data() + runStart, at - runStart);
    // Leaves the special byte out of the next run, since its replacement is written below. The
    // 0xED case sets the start again for itself.
    runStart = at + 1;
    switch (byte) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\b':
      out += "\\b";
      break;
    case '\f':
      out += "\\f";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    case 0xED: {
      const unsigned unit = surrogateAt(text, at);
      // Starting the next run at this byte puts it back, so the character is copied unchanged
      // along with the bytes after it.
      if (unit == 0) { // an ordinary character of U+D000..U+D7FF
        runStart = at;
        break;
      }
      // Just a high half (0xD800..0xDBFF) can open a pair, so a low half standing first is escaped
      // alone.
      const unsigned next = unit < 0xDC00 ? surrogateAt(text, at + 3) : 0;
      if (next >= 0xDC00) { // two halves stored apart form one character again
        // 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, written as one four-byte
        // character.
        appendEncoded(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        // The two halves take six bytes; the loop's own increment steps over the sixth.
        at += 5;
      } else {
        appendUnicodeEscape(out, unit);
        at += 2;
      }
      runStart = at + 1;
      break;
    }
    default:
      appendUnicodeEscape(out, byte);
      break;
    }
  }
  // Writes the tail after the last special byte, or the whole text when there was none.
  out.append(text.data() + runStart, size - runStart);
  out += '"';
}

// Adds to what `out` already holds. A depth above 0 lets the value sit inside a larger indented
// text whose line already has that indentation.
void appendStringified(std::string& out, const Value& value, Indent indent, int depth) {
  Writer(out, indent).write(value, depth);
}

std::string stringify(const Value& value, Indent indent) {
  std::string out;
  appendStringified(out, value, indent);
  return out;
}

} // namespace quorrel::json
