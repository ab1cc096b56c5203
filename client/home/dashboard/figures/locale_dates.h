// Dates and months written in the household's locale, as Intl.DateTimeFormat writes them.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::dashboard {

// `localeTag` is a BCP 47 tag; one that is not well formed reads as "en-US". A date or month that
// is not valid gives the empty text.

// Weekday, month and day in long form: "Tuesday, December 15".
std::string longDayText(std::string_view date, std::string_view localeTag);
// The month's short name: "Dec" for "2026-12".
std::string shortMonthName(std::string_view month, std::string_view localeTag);
// Month and day, short: "Dec 15".
std::string shortDayText(std::string_view date, std::string_view localeTag);

} // namespace quorrel::dashboard
