// Tells the window's arguments from a command's.
#include "shell/launch_options.h"

#include <cstdlib>
#include <string_view>

namespace quorrel::shell {

std::optional<WindowLaunch> windowLaunch(int argc, const char* const* argv) {
  WindowLaunch launch;
  if (const char* fromEnvironment = std::getenv("QUORREL_DATA_DIR");
      fromEnvironment && *fromEnvironment)
    launch.dataDirectory = fromEnvironment;
  // Only the exact "1": the inspector lets whoever sits at the window read and change the
  // household's pages, so it is never turned on by a value that merely looks set.
  if (const char* developer = std::getenv("QUORREL_DEVELOPER");
      developer && std::string_view(developer) == "1")
    launch.developerTools = DeveloperTools::Shown;
  for (int at = 1; at < argc; ++at) {
    const std::string_view argument = argv[at];
    if (argument == "--automation") {
      launch.automation = Automation::Allowed;
    } else if (argument == "--data-dir" && at + 1 < argc) {
      launch.dataDirectory = argv[++at];
    } else if (argument.starts_with("--data-dir=")) {
      launch.dataDirectory = argument.substr(std::string_view("--data-dir=").size());
    } else {
      return std::nullopt;
    }
  }
  if (launch.dataDirectory && launch.dataDirectory->empty()) return std::nullopt;
  return launch;
}

} // namespace quorrel::shell
