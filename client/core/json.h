// The JSON layer of the client: a RapidJSON DOM that is read and written exactly as a JavaScript
// engine's JSON.parse and JSON.stringify would, so documents, keys and fingerprints match other
// editions byte for byte.
#pragma once

#include <cstddef>
#include <rapidjson/document.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorrel::json {

using Value = rapidjson::Value;
using Document = rapidjson::Document;
using Allocator = rapidjson::Document::AllocatorType;
using SizeType = rapidjson::SizeType;

// Text that is not JSON. `offset` is the byte position where reading stopped.
class ParseError : public std::runtime_error {
public:
  ParseError(const std::string& message, std::size_t offset)
      : std::runtime_error(message), offset_(offset) {}
  std::size_t offset() const { return offset_; }

private:
  std::size_t offset_;
};

// Reads text as JSON.parse does. Every number becomes a double (as in JavaScript, integers above
// 2^53 lose precision); a key repeated in one object keeps its first position and its last value;
// an escaped lone surrogate survives as its three-byte WTF-8 form so that it is written back as
// the same escape; bytes that are not UTF-8 inside strings become U+FFFD. Throws ParseError.
Document parse(std::string_view text);
// The same, with the value's memory taken from `allocator`: a large document can be read piece
// by piece into one allocator without copying the pieces.
Value parse(std::string_view text, Allocator& allocator);

enum class Indent { None, TwoSpaces };

// Writes a value as JSON.stringify(value) or JSON.stringify(value, null, 2) would: shortest
// round-trip numbers, NaN and infinities as null, control characters and lone surrogates escaped.
std::string stringify(const Value& value, Indent indent = Indent::None);
// `depth` indents the value as if it sat that many levels deep in a larger indented text (a member
// written on its own); it changes nothing without indentation.
void appendStringified(std::string& out, const Value& value, Indent indent = Indent::None,
                       int depth = 0);

// The text JavaScript's String(number) gives: "1", "0.1", "1e+21", "1.5e-7", "NaN", "-Infinity".
std::string numberToString(double number);
void appendNumber(std::string& out, double number);

// A string literal as JSON.stringify writes it, with the quotes.
void appendQuoted(std::string& out, std::string_view utf8);

} // namespace quorrel::json
