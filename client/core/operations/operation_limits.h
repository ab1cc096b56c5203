// The limits one operation may carry, with their messages: entries per batch or import, and the
// size of a backup or an import.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorrel::operations {

inline constexpr std::size_t kEntriesPerOperation = 25'000;
inline constexpr std::size_t kUploadBytesLimit = 20'971'520; // 20 MB

// A whole number with the digit grouping of the locale (a BCP 47 tag; "en-US" when ICU does not
// know it): 25000 gives "25,000" in en-US and "25.000" in de-DE.
std::string groupedNumber(double number, std::string_view localeTag);

// "That {kind} is {size}, over the {limit} limit.": the size in bytes below 1,024 bytes, in
// whole kilobytes below 1,048,576 bytes, else in megabytes with one decimal; the limit in whole
// megabytes.
std::string sizeMessage(std::string_view kind, std::size_t bytes, std::size_t limitBytes);

} // namespace quorrel::operations
