// Names and kinds of the wizard's steps.
#include "client/security/setup/wizard_step.h"

#include "client/core/routes/wizard_steps.h"

namespace quorrel::setup {

// Converts between wizard steps and their address names through one shared table, in which a
// step's enum value is its index, so the enum and the table must keep the same order.
std::string_view wizardStepName(WizardStep step) {
  return routes::kWelcomeSteps[static_cast<std::size_t>(step)];
}

std::optional<WizardStep> wizardStepNamed(std::string_view name) {
  for (std::size_t index = 0; index < routes::kWelcomeSteps.size(); ++index)
    if (routes::kWelcomeSteps[index] == name) return static_cast<WizardStep>(index);
  return std::nullopt;
}

bool isEntryStep(WizardStep step) {
  return step == WizardStep::Start || step == WizardStep::New || step == WizardStep::Auth ||
         step == WizardStep::Account;
}

bool isEntryLikeStep(WizardStep step) {
  return isEntryStep(step) || step == WizardStep::Mode || step == WizardStep::Migrate;
}

// Accepts fewer names than wizardStepNamed: `start` or `migrate` gives nothing, and routedStep
// then falls back to the first step.
std::optional<WizardStep> savedStepShown(std::string_view saved) {
  if (saved == "personal" || saved == "currency" || saved == "theme") return WizardStep::Personal;
  if (saved == "encryption") return WizardStep::Encryption;
  if (saved == "accounts") return WizardStep::Accounts;
  return std::nullopt;
}

} // namespace quorrel::setup
