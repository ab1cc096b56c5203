// Finishing the set-up wizard.
#pragma once

#include "client/security/setup/step_outcome.h"

namespace quorrel::storage {
class LocalStorage;
}
namespace quorrel::routes {
class SetupState;
}

namespace quorrel::setup {

// For a signed-in user the protection-level step is marked as passed on this device; then the
// set-up is marked complete. When that write fails the wizard stays, with "Couldn't save your
// setup. Check your connection and try again."; else it goes to `/`, replacing the history
// entry.
StepOutcome finishWizard(routes::SetupState& setupState, storage::LocalStorage& localStorage,
                         bool signedIn);

} // namespace quorrel::setup
