// The longest free texts a person may type, counted in UTF-16 code units as the pages count them.
// Generous for anything typed by hand; they keep a pasted megabyte out of the household.
#pragma once

#include <cstddef>

namespace quorrel::validation {

// Payees and names: of accounts, bills, goals, holdings, institutions, categories and groups, and
// tickers.
inline constexpr std::size_t kNameLength = 200;
// Notes and descriptions.
inline constexpr std::size_t kNoteLength = 2'000;

} // namespace quorrel::validation
