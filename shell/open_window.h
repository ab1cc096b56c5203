// Opens the window for `quorrel` without a command: on a data directory that already has one,
// that window comes forward instead.
#pragma once

#include "client/platform/asset_table.h"
#include "shell/launch_options.h"

namespace quorrel::shell {

// Returns the process's exit status: 0 once the window has closed, or at once when the window
// already open on the data directory came forward; 101 when that window does not answer, or
// when the window cannot be opened (one line on standard error).
int openWindow(const WindowLaunch& launch, const platform::AssetTable& assets);

} // namespace quorrel::shell
