// Finishing the wizard: the protection prompt seen, the completion stored.
#include "client/security/setup/wizard_finish.h"

#include "client/core/routes/setup_state.h"
#include "client/core/storage/local_storage.h"
#include "client/security/setup/setup_messages.h"
#include "client/security/setup/wizard_route.h"

namespace quorrel::setup {

StepOutcome finishWizard(routes::SetupState& setupState, storage::LocalStorage& localStorage,
                         bool signedIn) {
  if (signedIn) {
    try {
      localStorage.set(kTierPromptSeenKey, "1");
    } catch (...) {
      // Only means the step may be offered again on this device.
    }
  }
  if (!setupState.markComplete()) return {std::string(kSetupNotSaved), {}};
  return {std::nullopt, "/"};
}

} // namespace quorrel::setup
