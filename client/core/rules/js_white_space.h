// JavaScript's \s as an RE2 character class, for texts normalised as the other editions do.
#pragma once

namespace quorrel {

// White space and line terminators: tab, line feed, vertical tab, form feed, carriage return,
// every space separator, U+2028, U+2029 and U+FEFF.
inline constexpr const char* kJsWhiteSpaceClass = R"([\t\n\v\f\r\p{Zs}\x{2028}\x{2029}\x{FEFF}])";

} // namespace quorrel
