// Where the set-up wizard begins and which step it shows for an address.
#pragma once

#include "client/core/storage/local_storage.h"
#include "client/security/setup/wizard_step.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::setup {

// "1" once a cloud user has passed the protection-level step on this device; the next sign-out
// removes it.
inline constexpr std::string_view kTierPromptSeenKey = "quorrel-tier-prompt-seen";

// What the wizard's routing looks at.
struct WizardSituation {
  bool signedIn = false;
  bool offlineEditionAvailable = true; // the desktop and phone shells offer it
  bool unownedDataOnDevice = false;    // data on the device that no offline account owns
  bool offlineAccountOpen = false;
  storage::ChosenEdition onboardingMode = storage::ChosenEdition::None;
  bool started = false;
  bool complete = false;
  std::optional<std::string> savedStep;
  bool protectionStepPending = false; // a signed-in user who has not passed it on this device
};

// `personal` when signed in or without the offline edition; `migrate` for unowned data on the
// device; `personal` with an offline account open or the cloud chosen; else `start`.
WizardStep firstWizardStep(const WizardSituation& situation);

// The step to show for the address's step segment (empty or unknown counts as none). When it
// differs from the address, the page replaces the address without adding to the history.
WizardStep stepForAddress(std::string_view addressStep, const WizardSituation& situation);

// Whether the protection-level step still applies to this person on this device.
bool protectionStepPending(bool signedIn, storage::LocalStorage& localStorage);

} // namespace quorrel::setup
