// The values of the compiled-in configuration.
#include "shell/app_configuration.h"

namespace quorrel::shell {

// Supplies the build's fixed settings from a single constexpr static object, so callers share one
// instance that lasts for the whole run and needs no set-up beforehand.
const AppConfiguration& appConfiguration() {
  static constexpr AppConfiguration configuration{
      .productName = "Quorrel",
      .version = QUORREL_VERSION,
      .identifier = QUORREL_APP_IDENTIFIER,
      .executableName = "quorrel",
      .description = "Quorrel — desktop app",
      .window = {.label = "main",
                 .title = "Quorrel",
                 .width = 1200,
                 .height = 820,
                 .minimumWidth = 880,
                 .minimumHeight = 600},
  };
  return configuration;
}

} // namespace quorrel::shell
