// Key ids: a data key's UUID as text ("6f9619ff-8b86-4d01-b42d-00c04fc964ff") and as 16 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quorrel::security {

inline constexpr std::size_t kKeyIdSize = 16;
using KeyId = std::array<std::uint8_t, kKeyIdSize>;

// Drops every hyphen and reads the 32 hexadecimal digits left (either case) in pairs. Anything
// else raises KeyingError "Invalid UUID: {text}".
KeyId keyIdFromText(std::string_view text);

// Lower-case 8-4-4-4-12 text. A length other than 16 raises KeyingError.
std::string keyIdToText(std::span<const std::uint8_t> bytes);

} // namespace quorrel::security
