// How `quorrel` was asked to start: the window, or a command of the headless client.
#pragma once

#include <filesystem>
#include <optional>

namespace quorrel::shell {

enum class Automation { Refused, Allowed };
enum class DeveloperTools { Hidden, Shown };

struct WindowLaunch {
  // --data-dir DIR (or QUORREL_DATA_DIR); nothing for the default place.
  std::optional<std::filesystem::path> dataDirectory;
  // --automation: page tests drive the window through WebDriver. Test use only.
  Automation automation = Automation::Refused;
  // QUORREL_DEVELOPER=1: the web inspector, for people working on the app's pages.
  DeveloperTools developerTools = DeveloperTools::Hidden;
};

// The window's options when the arguments hold nothing but --data-dir and --automation;
// nothing when they name a command, ask for help or the version, or hold anything else, which
// the command line then runs or refuses.
std::optional<WindowLaunch> windowLaunch(int argc, const char* const* argv);

} // namespace quorrel::shell
