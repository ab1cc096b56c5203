// The headless client's commands: `quorrel COMMAND ...` on the same device storage as the window.
#pragma once

namespace quorrel::cli {

// A command line that cannot be parsed: an unknown command or option, a missing argument.
inline constexpr int kUsageErrorStatus = 2;

// Runs the command named by the arguments and returns the process's exit status.
int runCommandLine(int argc, char** argv);

} // namespace quorrel::cli
