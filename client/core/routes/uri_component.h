// Percent-encoding of one URL component, as JavaScript's encodeURIComponent writes it.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::routes {

// Letters, digits and `-_.!~*'()` stay; every other byte of the UTF-8 text becomes %XX (upper
// case), so "/calendar?x=1" gives "%2Fcalendar%3Fx%3D1".
std::string encodeUriComponent(std::string_view text);

} // namespace quorrel::routes
