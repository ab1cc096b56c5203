// Text with JavaScript's meaning: trimming, case, Number(), UTF-16 lengths and slices. Strings are
// UTF-8, with lone surrogates kept as their three-byte WTF-8 form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorrel {

// String.prototype.trim: strips JavaScript white space and line terminators (U+0020, U+00A0,
// U+FEFF, tabs, line breaks, U+2028/2029 and every space separator) from both ends.
std::string jsTrim(std::string_view text);
// String.prototype.toLowerCase / toUpperCase: Unicode full case mapping, independent of locale.
std::string jsLowerCase(std::string_view text);
std::string jsUpperCase(std::string_view text);

// Number(text): the whole text, trimmed, must be a numeric literal ("12.5", "-1e3", ".5", "0x1f",
// "Infinity"); an empty text is 0; anything else is NaN.
double jsNumber(std::string_view text);

// String(number) for the ways the client converts numbers to text.
std::string jsNumberToString(double number);

// The length JavaScript reports: UTF-16 code units.
std::size_t utf16Length(std::string_view text);
// text.slice(0, units): the first `units` UTF-16 code units (a character cut in half leaves its
// high surrogate, as in JavaScript).
std::string utf16Prefix(std::string_view text, std::size_t units);

std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);

} // namespace quorrel
