// Byte strings as the key service carries them: "\x"-hex parameters and Base64 text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::security {

// Two lower-case hexadecimal digits per byte.
std::string encodeHex(std::span<const std::uint8_t> bytes);

// The database's byte-string literal: a backslash, "x", then two lower-case hexadecimal digits
// per byte ("\x04ab"). Every byte-string parameter of a key function travels in this form.
std::string encodeByteLiteral(std::span<const std::uint8_t> bytes);
// True for "\x" followed by an even number of hexadecimal digits (either case).
bool isByteLiteral(std::string_view text);
// The bytes of a literal; nullopt for any text isByteLiteral refuses.
std::optional<std::vector<std::uint8_t>> decodeByteLiteral(std::string_view text);

// Standard Base64 with padding, no line breaks: the form of byte strings inside JSON arrays.
std::string encodeBase64(std::span<const std::uint8_t> bytes);
// Reads Base64 as a web view's atob does: ASCII white space anywhere is skipped (the database
// breaks long values into lines) and the padding may be left out. nullopt for a character outside
// the standard alphabet, misplaced padding, or a length no encoding produces.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

} // namespace quorrel::security
