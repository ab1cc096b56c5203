// The one call from the `quorrel` executable into the window module, which the executable loads
// only when the window opens, so that headless commands never load GTK or WebKit.
#pragma once

#include "client/platform/asset_table.h"
#include "shell/launch_options.h"
#include "shell/single_instance.h"

namespace quorrel::shell {

struct WindowStart {
  const WindowLaunch& launch;
  const platform::AssetTable& assets;
  // The hold on the data directory, whose socket the window answers later starts on; null when
  // the directory could not hold the lock.
  WindowInstance* instance;
};

// The module's entry: opens the window and returns the process's exit status once it has
// closed. The module and the executable come from one build, so C++ types cross freely; the
// executable exports the client's symbols the module uses.
using WindowEntry = int(const WindowStart& start);
inline constexpr const char* windowEntrySymbol = "quorrel_window_run";

// The module's file name, found beside the executable.
inline constexpr const char* windowModuleFileName = "quorrel-window.so";

} // namespace quorrel::shell
