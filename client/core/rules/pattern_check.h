// The check a pattern passes before the rule editor saves it: a pattern the matcher cannot run
// would be saved and then never match, so it is refused with a message saying why.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorrel {

// Nothing for a pattern that compiles as the matcher compiles it; otherwise a sentence for the
// person who typed it. Look-around, back-references and JavaScript's named groups `(?<name>…)`
// are named as such, since they work in other tools and fail here only because matching stays
// linear in the text.
std::optional<std::string> patternRefusal(std::string_view pattern);

} // namespace quorrel
