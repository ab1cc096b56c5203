// Compiled user patterns, kept per pattern text: rules come from synced data and are matched
// against every entry of a household, so each pattern is compiled once, not once per entry.
#pragma once

#include <memory>
#include <string_view>

namespace re2 {
class RE2;
}

namespace quorrel {

// The pattern compiled case-insensitively with RE2 (linear-time matching, no recursion), shared
// by every caller; nullptr when it does not compile. Safe to call from any thread.
std::shared_ptr<const re2::RE2> compiledPattern(std::string_view pattern);

} // namespace quorrel
