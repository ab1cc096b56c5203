// The wizard's first step and the step shown for an address.
#include "client/security/setup/wizard_route.h"

namespace quorrel::setup {

// Picks the wizard step for a request by weighing the address against the household's default
// first step, the saved progress and the protection-level rule. stepForAddress turns the address
// segment into a step, routedStep settles it against the situation, and the encryption step is
// then swapped for accounts when it is not pending. The routing itself reads just the situation it
// is given.
WizardStep firstWizardStep(const WizardSituation& situation) {
  if (situation.signedIn || !situation.offlineEditionAvailable) return WizardStep::Personal;
  if (situation.unownedDataOnDevice) return WizardStep::Migrate;
  if (situation.offlineAccountOpen || situation.onboardingMode == storage::ChosenEdition::Cloud)
    return WizardStep::Personal;
  return WizardStep::Start;
}

namespace {

WizardStep routedStep(std::optional<WizardStep> address, const WizardSituation& situation) {
  const WizardStep first = firstWizardStep(situation);
  // With `start` as the first step, an entry step in the address is shown as asked, so
  // `/welcome/new` stays on `new`.
  if (first == WizardStep::Start && address && isEntryStep(*address)) return *address;
  const bool startPages = address == WizardStep::Start || address == WizardStep::New;
  if (startPages && first != WizardStep::Start) return first;
  // Before the wizard has started, an entry-like first step cannot be skipped: with `migrate`
  // first, `/welcome/personal` shows `migrate`.
  if (!situation.started && isEntryLikeStep(first) && address != first) return first;
  if (address) return *address;
  // Saved progress counts just when the address names no step.
  if (situation.started && !situation.complete && situation.savedStep)
    if (const std::optional<WizardStep> saved = savedStepShown(*situation.savedStep)) return *saved;
  return first;
}

} // namespace

WizardStep stepForAddress(std::string_view addressStep, const WizardSituation& situation) {
  const WizardStep step = routedStep(wizardStepNamed(addressStep), situation);
  // The protection-level step only for a signed-in user who has not passed it here.
  if (step == WizardStep::Encryption && !situation.protectionStepPending)
    return WizardStep::Accounts;
  return step;
}

bool protectionStepPending(bool signedIn, storage::LocalStorage& localStorage) {
  return signedIn && localStorage.get(kTierPromptSeenKey) != "1";
}

} // namespace quorrel::setup
