// The edition rule.
#include "client/security/setup/edition_rule.h"

namespace quorrel::setup {

// Checks the held identity first, so it wins even over a Local onboarding mode; a Cloud mode
// without a known user stays Local.
routes::Edition runningEdition(storage::ChosenEdition onboardingMode, bool userKnown,
                               bool cloudIdentityHeld) {
  if (cloudIdentityHeld) return routes::Edition::Cloud;
  if (onboardingMode == storage::ChosenEdition::Cloud && userKnown) return routes::Edition::Cloud;
  return routes::Edition::Local;
}

} // namespace quorrel::setup
