// How a start of the window ends when it fails: one line on standard error and status 101.
#pragma once

#include <string_view>

namespace quorrel::shell {

// The exit status of a start-up that failed.
inline constexpr int startupFailureStatus = 101;

// Writes "error while running the Quorrel application: <what>" as one line to standard error.
void reportRunFailure(std::string_view what);

} // namespace quorrel::shell
