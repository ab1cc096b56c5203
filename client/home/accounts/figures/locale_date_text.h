// Dates written in the household's locale, as Intl.DateTimeFormat writes them.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::accounts {

// `skeleton` is an ICU date skeleton ("yMMMd" gives "Dec 15, 2026", "MMMd" "Dec 15", "yMMM"
// "Dec 2026", "EEEEMMMMd" "Tuesday, December 15"); `localeTag` a BCP 47 tag, read as "en-US"
// when not well formed. A date that is not valid gives the empty text.
std::string localeDateText(std::string_view date, std::string_view skeleton,
                           std::string_view localeTag);

} // namespace quorrel::accounts
