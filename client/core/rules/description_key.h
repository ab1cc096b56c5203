// The key a statement description is remembered by: the words that name the merchant, without
// card-processor prefixes, numbers and banking words.
#pragma once

#include <string>
#include <string_view>

namespace quorrel {

// "SQ *BLUE BOTTLE COFFEE #123" keys to "blue bottle coffee". When no word of two or more letters
// survives ("POS DEBIT 12/03"), the key is the whole description trimmed and lower-cased.
std::string descriptionKey(std::string_view description);

} // namespace quorrel
