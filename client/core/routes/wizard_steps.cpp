// The wizard's steps, their progress and the wizard and start-page addresses.
#include "client/core/routes/wizard_steps.h"

#include "client/core/routes/uri_component.h"

#include <algorithm>

namespace quorrel::routes {

// Answers questions about wizard steps from fixed tables and builds the matching addresses. An
// unknown step is not an error: its progress is 0, and wizardPath appends whatever name it is
// given.
std::span<const std::string_view> wizardStepList(EncryptionStep encryption) {
  if (encryption == EncryptionStep::Shown) return kWizardSteps;
  return kWizardStepsWithoutEncryption;
}

bool isWelcomeStep(std::string_view step) {
  return std::find(kWelcomeSteps.begin(), kWelcomeSteps.end(), step) != kWelcomeSteps.end();
}

int progressFor(std::string_view step) {
  if (step == "account") return 25;
  if (step == "personal") return 55;
  if (step == "encryption") return 78;
  if (step == "accounts") return 90;
  return 0;
}

int progressBefore(std::string_view step, EncryptionStep encryption) {
  const std::span<const std::string_view> steps = wizardStepList(encryption);
  const auto found = std::find(steps.begin(), steps.end(), step);
  // Both cases must leave here, because stepping back from the first entry, or from a failed
  // search, would give no valid previous step.
  if (found == steps.end() || found == steps.begin()) return 0;
  // Before `accounts` this gives 78 with `encryption` shown and 55 with it skipped.
  return progressFor(*(found - 1));
}

std::string wizardPath(std::string_view step) {
  return "/welcome/" + std::string(step);
}

std::string startPageLink(std::string_view destination) {
  if (destination.empty()) return "/start";
  // Encoding keeps a `&` or `#` in the destination from ending the `next` value early.
  return "/start?next=" + encodeUriComponent(destination);
}

} // namespace quorrel::routes
