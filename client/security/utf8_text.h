// Text to and from the UTF-8 bytes that other editions of the client read and write.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::security {

// True when `bytes` is UTF-8 as Unicode defines it: no surrogates, overlong forms, stray
// continuation bytes or cut-off sequences.
bool isWellFormedUtf8(std::string_view bytes);

// The bytes a JavaScript TextEncoder writes for this client string: a WTF-8 surrogate pair joins
// into its four-byte form, a lone WTF-8 surrogate becomes U+FFFD, and any other malformed sequence
// becomes U+FFFD per maximal subpart. Well-formed text comes back unchanged.
std::string encodeUtf8(std::string_view text);

// What a JavaScript TextDecoder("utf-8") reads from `bytes`: each maximal malformed subpart
// becomes U+FFFD. A leading byte-order mark is kept, so sealed text opens unchanged.
std::string decodeUtf8(std::string bytes);

} // namespace quorrel::security
