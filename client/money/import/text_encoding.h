// Statement files arrive in whatever encoding the bank wrote: UTF-8 (with or without a
// byte-order mark), UTF-16 with a mark, or Windows-1252 / Latin-1. Everything is read as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::statement {

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

// "utf-8", "utf-16le", "utf-16be", "windows-1252".
std::string_view encodingName(TextEncoding encoding);

struct DecodedText {
  std::string text; // UTF-8, without a byte-order mark
  TextEncoding encoding = TextEncoding::Utf8;
};

// A byte-order mark decides; otherwise text that is valid UTF-8 is taken as it is and anything
// else is Windows-1252 (whose printable range covers Latin-1).
DecodedText decodeText(std::string_view bytes);
// The bytes read in the encoding a file declared (a UTF-8 byte-order mark still wins).
DecodedText decodeText(std::string_view bytes, TextEncoding declared);

bool isValidUtf8(std::string_view bytes);
std::string windows1252ToUtf8(std::string_view bytes);

} // namespace quorrel::statement
