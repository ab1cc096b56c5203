// The set-up wizard's page at `/welcome/{step}`: each step drawn alone on a card, and the forms
// its steps post back to the same address.
#pragma once

#include "client/web/page.h"

namespace quorrel::setup {

class SetupServices;

// The handler of the wizard route, for GET and POST. A missing or unknown step is a 307 to the
// household's current step; an address whose step is not the one shown is sent to the shown
// step's address.
web::PageResult wizardPage(SetupServices& services, const web::PageRequest& request);

} // namespace quorrel::setup
