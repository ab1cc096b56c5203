// `run`: builds the desktop application and runs it on the calling thread, the process's main one.
#pragma once

#include "shell/startup_failure.h"
#include "shell/window_entry.h"

namespace quorrel::shell {

// Opens the window and returns once it has closed, with status 0. A start-up that fails writes
// one line to standard error and returns 101: "unable to create thread with 8MiB stack" when
// the context thread cannot start, a line naming the setting when the context cannot be built,
// and "error while running the Quorrel application: ..." when the household cannot be opened
// (after an error window saying so has been closed, where there is a display) or the window
// cannot be made (on a machine with no display, say).
int run(const WindowStart& start);

} // namespace quorrel::shell
