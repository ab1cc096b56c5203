// Which edition the running client is in.
#pragma once

#include "client/core/routes/edition.h"
#include "client/core/storage/local_storage.h"

namespace quorrel::setup {

// `cloud` when the onboarding mode is `cloud` and a user is known, or whenever a cloud identity
// is held; otherwise `local`.
routes::Edition runningEdition(storage::ChosenEdition onboardingMode, bool userKnown,
                               bool cloudIdentityHeld);

} // namespace quorrel::setup
