// The `quorrel` executable: with no command it opens the window; `quorrel COMMAND ...` runs the
// headless client.
#include "client/cli/command_line.h"
#include "client/core/memory_tuning.h"
#include "shell/app_run.h"
#include "shell/launch_options.h"
#include "shell/product_assets.h"
#include "shell/startup_timing.h"

int main(int argc, char** argv) {
  quorrel::shell::markMainStarted();
  quorrel::keepFreedMemoryForReuse();
  if (const auto window = quorrel::shell::windowLaunch(argc, argv))
    return quorrel::shell::run(*window, quorrel::assets::productAssets());
  return quorrel::cli::runCommandLine(argc, argv);
}
