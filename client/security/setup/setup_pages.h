// Adds the set-up wizard and the route guard to an app client.
#pragma once

namespace quorrel::web {
class AppClient;
}

namespace quorrel::setup {

// The wizard's page and forms at `/welcome/{step}`, and the guard every page passes: the root
// load (which sends an unfinished household to the wizard) and the navigation's effects.
void addSetupPages(web::AppClient& client);

} // namespace quorrel::setup
