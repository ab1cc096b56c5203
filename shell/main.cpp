// The `quorrel` executable: with no command it opens the window; `quorrel COMMAND ...` runs the
// headless client. The window's libraries come with a module loaded only for the window.
#include "client/cli/command_line.h"
#include "client/core/memory_tuning.h"
#include "shell/launch_options.h"
#include "shell/open_window.h"
#include "shell/product_assets.h"
#include "shell/startup_clock.h"

int main(int argc, char** argv) {
  quorrel::shell::markMainStarted();
  quorrel::keepFreedMemoryForReuse();
  if (const auto window = quorrel::shell::windowLaunch(argc, argv))
    return quorrel::shell::openWindow(*window, quorrel::assets::productAssets());
  return quorrel::cli::runCommandLine(argc, argv);
}
