// Everything the window needs that is worked out once at start: configuration, assets, the
// content-security policy and the secure store's service name.
#pragma once

#include "client/platform/asset_table.h"
#include "shell/app_configuration.h"
#include "shell/native_services.h"

#include <string>

namespace quorrel::shell {

struct AppContext {
  const AppConfiguration& configuration;
  const platform::AssetTable& assets;
  std::string contentSecurityPolicy;
  KeyringService keyring;
};

// Builds the context from the compiled-in settings and the service origins. Throws
// std::exception with a one-line message when a setting cannot be used (a service origin that
// is not a bare https origin, say).
AppContext buildAppContext(const platform::AssetTable& assets);

} // namespace quorrel::shell
