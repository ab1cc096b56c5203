// `run`: builds the desktop application and runs it on the calling thread, the process's main one.
#pragma once

#include "client/platform/asset_table.h"
#include "shell/launch_options.h"

namespace quorrel::shell {

// The exit status of a start-up that failed.
inline constexpr int startupFailureStatus = 101;

// Opens the window and returns once it has closed, with status 0. A start-up that fails writes
// one line to standard error and returns 101: "unable to create thread with 8MiB stack" when
// the context thread cannot start, a line naming the setting when the context cannot be built,
// and "error while running the Quorrel application: ..." when the window cannot be made (on a
// machine with no display, say).
int run(const WindowLaunch& launch, const platform::AssetTable& assets);

} // namespace quorrel::shell
