// JSON text to a DOM, with JSON.parse's grammar and meaning.
#include "client/core/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace quorrel::json {
namespace {

// Turns JSON text into a RapidJSON DOM by recursive descent in a single pass. Both parse()
// functions hand a Parser to Document::Populate, which calls it with the document as handler;
// value() dispatches on the first byte, and object() and array() call back into it for their
// contents. Each piece read is pushed onto the document's stack, and EndObject or EndArray folds
// the counted pieces into one value. Errors leave as a ParseError carrying the current position.
// Repeated keys are only noticed while reading and are merged by a second walk over the finished
// DOM.
constexpr int kMaxDepth = 1000;

// Expects a code point up to 0x10FFFF. For example 0xE9 takes the two-byte branch: 0xC0 | 3 and
// 0x80 | 0x29 give C3 A9.
void appendUtf8(std::string& out, unsigned codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) { // lone surrogates land here too, as WTF-8
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t utf8SequenceLength(const unsigned char* at, const unsigned char* end) {
  const unsigned lead = at[0];
  std::size_t length;
  unsigned low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else
    return 0;
  // Checked before at[1] is read, so a sequence cut off by the end of the text counts as
  // malformed.
  if (static_cast<std::size_t>(end - at) < length) return 0;
  if (at[1] < low || at[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((at[i] & 0xC0) != 0x80) return 0;
  return length;
}

// Whether any of the eight bytes at `at` ends plain ASCII string text: a quote, a backslash, a
// control character or a byte of a multi-byte character.
bool hasSpecialByte(const unsigned char* at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  // The caller must guarantee eight readable bytes. memcpy avoids an unaligned read, and byte
  // order is irrelevant because only zero or non-zero matters.
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  // XOR turns a matching byte into zero. Subtracting one from a zero byte sets its high bit, while
  // ~value drops bytes that had it set already. A borrow can mark a neighbour wrongly, but only
  // when a real match exists, so the yes-or-no answer holds.
  const auto zeroByte = [](std::uint64_t value) { return (value - kOnes) & ~value & kHighs; };
  const std::uint64_t quote = zeroByte(word ^ (kOnes * '"'));
  const std::uint64_t backslash = zeroByte(word ^ (kOnes * '\\'));
  // The same trick with 0x20: 0x1F wraps to 0xFF and is flagged, while 0x20 becomes 0 and is not.
  const std::uint64_t control = (word - kOnes * 0x20) & ~word & kHighs;
  return (quote | backslash | control | (word & kHighs)) != 0;
}

// Six bits from a key's length and its first, second and last bytes.
unsigned keyHashBits(std::string_view key) {
  std::uint32_t hash = static_cast<std::uint32_t>(key.size()) * 0x9E3779B1u;
  if (!key.empty()) {
    hash ^= static_cast<unsigned char>(key.front()) * 0x85EBCA77u;
    hash ^= static_cast<unsigned char>(key.back()) * 0xC2B2AE3Du;
    if (key.size() > 1) hash ^= static_cast<unsigned char>(key[1]) * 0x27D4EB2Fu;
  }
  // The top six bits give 0 to 63, a valid shift for the 64-bit mask in object(). Different keys
  // may collide, so a hit there must be confirmed by comparing text.
  return (hash * 0x9E3779B1u) >> 26;
}

class Parser {
public:
  explicit Parser(std::string_view text)
      : begin_(reinterpret_cast<const unsigned char*>(text.data())), at_(begin_),
        end_(begin_ + text.size()) {}

  bool sawDuplicateKey() const { return sawDuplicateKey_; }

  // Populate takes the root value off the document's stack only when this returns true. Anything
  // but white space after the root is an error, so "1 2" fails at the 2.
  bool operator()(Document& handler) {
    skipWhitespace();
    value(handler, 0);
    skipWhitespace();
    if (at_ != end_) unexpected();
    return true;
  }

private:
  [[noreturn]] void fail(const std::string& message) {
    throw ParseError(message, static_cast<std::size_t>(at_ - begin_));
  }

  [[noreturn]] void unexpected() {
    if (at_ >= end_) fail("Unexpected end of JSON input");
    const unsigned char byte = *at_;
    std::string shown = byte >= 0x20 && byte < 0x7F ? std::string(1, static_cast<char>(byte))
                                                    : "byte " + std::to_string(byte);
    fail("Unexpected token " + shown + " in JSON at position " + std::to_string(at_ - begin_));
  }

  void skipWhitespace() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
      ++at_;
  }

  void expectLiteral(const char* word, std::size_t length) {
    // With too few bytes left, the matching part is walked first: "trx" reports the x, while "tr"
    // reports the end of input.
    if (static_cast<std::size_t>(end_ - at_) < length) {
      for (std::size_t i = 0; at_ < end_; ++i, ++at_)
        if (*at_ != static_cast<unsigned char>(word[i])) unexpected();
      unexpected();
    }
    for (std::size_t i = 0; i < length; ++i, ++at_)
      if (*at_ != static_cast<unsigned char>(word[i])) unexpected();
  }

  void value(Document& handler, int depth) {
    if (at_ >= end_) unexpected();
    switch (*at_) {
    case '{':
      object(handler, depth + 1);
      break;
    case '[':
      array(handler, depth + 1);
      break;
    case '"': {
      std::string_view text = string();
      // The last argument makes the document copy the text, which is necessary because the view
      // may point into buffer_, overwritten by the next string.
      handler.String(text.data(), static_cast<rapidjson::SizeType>(text.size()), true);
      break;
    }
    case 't':
      expectLiteral("true", 4), handler.Bool(true);
      break;
    case 'f':
      expectLiteral("false", 5), handler.Bool(false);
      break;
    case 'n':
      expectLiteral("null", 4), handler.Null();
      break;
    default:
      if (*at_ == '-' || (*at_ >= '0' && *at_ <= '9'))
        handler.Double(number());
      else
        unexpected();
    }
  }

  void object(Document& handler, int depth) {
    // The outermost container has depth 1, so 1000 levels are accepted and the next one fails. The
    // limit bounds the recursion here and in keepLastOfRepeatedKeys.
    if (depth > kMaxDepth) fail("JSON nested too deeply");
    ++at_;
    handler.StartObject();
    // Keys of this object, to notice a repeated one; a 64-bit mask of key hashes keeps the
    // common case (no repeat) to one comparison per key.
    std::uint64_t seen = 0;
    // keys_ is one stack shared by all open objects. This object's keys start here, and nested
    // objects push theirs above and remove them before returning.
    const std::size_t keysStart = keys_.size();
    rapidjson::SizeType count = 0;
    skipWhitespace();
    if (at_ < end_ && *at_ == '}') {
      ++at_;
      handler.EndObject(0);
      return;
    }
    for (;;) {
      skipWhitespace();
      if (at_ >= end_ || *at_ != '"') unexpected();
      std::string_view key = string();
      const std::uint64_t bit = std::uint64_t{1} << keyHashBits(key);
      // A clear bit proves the key is new. A set bit may be a mere collision, so the earlier keys
      // are then compared in full.
      if (seen & bit) {
        for (std::size_t i = keysStart; i < keys_.size(); ++i)
          if (keys_[i] == key) sawDuplicateKey_ = true;
      }
      seen |= bit;
      // Stored as a copy, since reading the member's value may overwrite the buffer behind the
      // view.
      keys_.emplace_back(key);
      handler.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()), true);
      skipWhitespace();
      if (at_ >= end_ || *at_ != ':') unexpected();
      ++at_;
      skipWhitespace();
      value(handler, depth);
      ++count;
      skipWhitespace();
      if (at_ < end_ && *at_ == ',') {
        ++at_;
        // The next round demands a quote, which rejects a trailing comma as in {"a":1,}.
        continue;
      }
      if (at_ < end_ && *at_ == '}') {
        ++at_;
        break;
      }
      unexpected();
    }
    keys_.resize(keysStart);
    handler.EndObject(count);
  }

  void array(Document& handler, int depth) {
    if (depth > kMaxDepth) fail("JSON nested too deeply");
    ++at_;
    handler.StartArray();
    rapidjson::SizeType count = 0;
    skipWhitespace();
    if (at_ < end_ && *at_ == ']') {
      ++at_;
      handler.EndArray(0);
      return;
    }
    for (;;) {
      skipWhitespace();
      value(handler, depth);
      ++count;
      skipWhitespace();
      if (at_ < end_ && *at_ == ',') {
        ++at_;
        continue;
      }
      if (at_ < end_ && *at_ == ']') {
        ++at_;
        break;
      }
      unexpected();
    }
    handler.EndArray(count);
  }

  // Checks the JSON grammar by hand before converting, because from_chars alone would accept forms
  // such as "1." that JSON forbids.
  double number() {
    const unsigned char* start = at_;
    auto digits = [&] {
      const unsigned char* first = at_;
      while (at_ < end_ && *at_ >= '0' && *at_ <= '9')
        ++at_;
      return at_ - first;
    };
    if (*at_ == '-') ++at_;
    // A leading zero stands alone: for "01" the number ends after the 0 and the caller rejects the
    // 1.
    if (at_ < end_ && *at_ == '0') {
      ++at_;
    } else if (digits() == 0) {
      unexpected();
    }
    if (at_ < end_ && *at_ == '.') {
      ++at_;
      if (digits() == 0) unexpected();
    }
    if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (digits() == 0) unexpected();
    }
    const char* first = reinterpret_cast<const char*>(start);
    const char* last = reinterpret_cast<const char*>(at_);
    double result = 0;
    auto [ptr, ec] = std::from_chars(first, last, result);
    if (ec == std::errc::result_out_of_range) {
      // Too large becomes an infinity and too small a zero, as in JavaScript.
      result = std::strtod(std::string(first, last).c_str(), nullptr);
    }
    return result;
  }

  // Reads a string literal at the opening quote; the result stays valid until the next call.
  std::string_view string() {
    // The view returned points into the input text on the fast path and into buffer_ otherwise.
    ++at_;
    const unsigned char* runStart = at_;
    // Fast path: plain ASCII up to the closing quote needs no copy. Eight bytes are looked at at
    // once while none of them is special.
    while (end_ - at_ >= 8 && !hasSpecialByte(at_))
      at_ += 8;
    while (at_ < end_ && *at_ != '"' && *at_ != '\\' && *at_ >= 0x20 && *at_ < 0x80)
      ++at_;
    if (at_ < end_ && *at_ == '"') {
      std::string_view text(reinterpret_cast<const char*>(runStart), at_ - runStart);
      ++at_;
      return text;
    }
    // The fast path met an escape, a non-ASCII byte, a control character or the end. The run read
    // so far is kept and the rest is decoded byte by byte.
    buffer_.assign(reinterpret_cast<const char*>(runStart), at_ - runStart);
    for (;;) {
      if (at_ >= end_)
        fail("Unterminated string in JSON at position " + std::to_string(at_ - begin_));
      const unsigned char byte = *at_;
      if (byte == '"') {
        ++at_;
        return buffer_;
      }
      if (byte < 0x20) {
        fail("Bad control character in string literal in JSON at position " +
             std::to_string(at_ - begin_));
      }
      if (byte == '\\') {
        escape();
        continue;
      }
      if (byte < 0x80) {
        buffer_ += static_cast<char>(byte);
        ++at_;
        continue;
      }
      const std::size_t length = utf8SequenceLength(at_, end_);
      if (length == 0) {
        buffer_ += "\xEF\xBF\xBD";
        // Only one byte is skipped, so each byte of a malformed sequence that cannot start a valid
        // one gets its own U+FFFD.
        ++at_;
      } else {
        buffer_.append(reinterpret_cast<const char*>(at_), length);
        at_ += length;
      }
    }
  }

  unsigned hexUnit() {
    if (end_ - at_ < 4) {
      // Moving to the end makes unexpected() report a truncated escape as the end of input.
      at_ = end_;
      unexpected();
    }
    unsigned unit = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const unsigned char c = *at_;
      unit <<= 4;
      if (c >= '0' && c <= '9')
        unit |= c - '0';
      else if (c >= 'a' && c <= 'f')
        unit |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        unit |= c - 'A' + 10;
      else
        fail("Bad Unicode escape in JSON at position " + std::to_string(at_ - begin_));
    }
    return unit;
  }

  void escape() {
    ++at_;
    if (at_ >= end_) unexpected();
    const unsigned char kind = *at_++;
    switch (kind) {
    case '"':
      buffer_ += '"';
      break;
    case '\\':
      buffer_ += '\\';
      break;
    case '/':
      buffer_ += '/';
      break;
    case 'b':
      buffer_ += '\b';
      break;
    case 'f':
      buffer_ += '\f';
      break;
    case 'n':
      buffer_ += '\n';
      break;
    case 'r':
      buffer_ += '\r';
      break;
    case 't':
      buffer_ += '\t';
      break;
    case 'u': {
      unsigned unit = hexUnit();
      if (unit >= 0xD800 && unit <= 0xDBFF && end_ - at_ >= 6 && at_[0] == '\\' && at_[1] == 'u') {
        const unsigned char* save = at_;
        at_ += 2;
        const unsigned low = hexUnit();
        if (low >= 0xDC00 && low <= 0xDFFF) {
          appendUtf8(buffer_, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
          return;
        }
        at_ = save; // the next escape is read on its own
      }
      appendUtf8(buffer_, unit);
      break;
    }
    default:
      // Steps back so that the reported position is the bad character, not the one after it.
      --at_;
      fail("Bad escaped character in JSON at position " + std::to_string(at_ - begin_));
    }
  }

  const unsigned char* begin_;
  const unsigned char* at_;
  const unsigned char* end_;
  std::string buffer_;
  std::vector<std::string> keys_;
  bool sawDuplicateKey_ = false;
};

// JSON.parse keeps the last value of a repeated key at the place of its first appearance.
void keepLastOfRepeatedKeys(Value& value) {
  if (value.IsArray()) {
    for (Value& element : value.GetArray())
      keepLastOfRepeatedKeys(element);
    return;
  }
  if (!value.IsObject()) return;
  for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
    // Each later duplicate overwrites the kept value and is erased in order, so
    // {"a":1,"b":2,"a":3} becomes {"a":3,"b":2}. The comparison is quadratic, which is why parse()
    // runs this only when a repeat was seen.
    for (auto later = member + 1; later != value.MemberEnd();) {
      if (later->name == member->name) {
        member->value = later->value; // moves
        later = value.EraseMember(later);
      } else {
        ++later;
      }
    }
    // Descends after the merge, so only the surviving value is walked.
    keepLastOfRepeatedKeys(member->value);
  }
}

} // namespace

Document parse(std::string_view text) {
  Document document;
  Parser parser(text);
  document.Populate(parser);
  if (parser.sawDuplicateKey()) keepLastOfRepeatedKeys(document);
  return document;
}

Value parse(std::string_view text, Allocator& allocator) {
  Document document(&allocator);
  Parser parser(text);
  document.Populate(parser);
  if (parser.sawDuplicateKey()) keepLastOfRepeatedKeys(document);
  Value value;
  // Moves the root out of the temporary document. Its memory belongs to the caller's allocator,
  // which must outlive the returned value.
  value.Swap(document);
  return value;
}

} // namespace quorrel::json
