// Settings written through the app client's mutation endpoint, as a page's own form would post
// them to `/api/settings`.
#pragma once

#include "client/security/setup/setup_services.h"

namespace quorrel::web {
class AppClient;
}

namespace quorrel::setup {

// The poster keeps a reference to `client`, which must outlive it.
SettingsPoster settingsThroughEndpoint(web::AppClient& client);

} // namespace quorrel::setup
