// How every user pattern is compiled, shared by the matcher and the editor's check so the editor
// refuses exactly the patterns that would never match.
#pragma once

#include <cstdint>
#include <re2/re2.h>

namespace quorrel {

// A rule's pattern is a few words; a program that needs more than this is refused (and so never
// matches) instead of letting one synced rule claim RE2's default 8 MB.
inline constexpr std::int64_t kPatternMemory = 2 << 20;

inline re2::RE2::Options rulePatternOptions() {
  re2::RE2::Options options;
  options.set_case_sensitive(false);
  options.set_log_errors(false);
  options.set_max_mem(kPatternMemory);
  return options;
}

} // namespace quorrel
