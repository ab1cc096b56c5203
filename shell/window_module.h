// Loads the window module from beside the executable and runs the window from it.
#pragma once

#include "shell/window_entry.h"

#include <filesystem>

namespace quorrel::shell {

// Where the module is looked for: beside the running executable (/proc/self/exe), so the build
// folder and an installed copy both find their own.
std::filesystem::path windowModulePath();

// Loads the module with every symbol resolved at once (a module that does not fit this
// executable fails here, not halfway through a run) and calls its entry. A module that is
// missing or cannot be loaded writes one line to standard error and returns 101.
int runWindowModule(const WindowStart& start);

} // namespace quorrel::shell
