// The ICU locale of a household's locale tag.
#pragma once

#include <string_view>
#include <unicode/locid.h>

namespace quorrel::display {

// The locale a BCP 47 tag names; en-US for an empty or unreadable tag.
icu::Locale resolveLocale(std::string_view tag);

} // namespace quorrel::display
