// The headless client's commands: `quorrel COMMAND ...` on the same device storage as the window.
#pragma once

namespace quorrel::cli {

// Runs the command named by the arguments and returns the process's exit status.
int runCommandLine(int argc, char** argv);

} // namespace quorrel::cli
