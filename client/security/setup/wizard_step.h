// The set-up wizard's nine steps (address `/welcome/{step}`) and which of them are entry steps.
#pragma once

#include <optional>
#include <string_view>

namespace quorrel::setup {

// In the order of routes::kWelcomeSteps, whose names they carry.
enum class WizardStep { Start, New, Mode, Auth, Account, Migrate, Personal, Encryption, Accounts };

std::string_view wizardStepName(WizardStep step);
// One of the nine names; nothing for any other text.
std::optional<WizardStep> wizardStepNamed(std::string_view name);

// `start`, `new`, `auth` and `account`: where a person without a household begins.
bool isEntryStep(WizardStep step);
// The entry steps, and `mode` and `migrate`, which are treated like them.
bool isEntryLikeStep(WizardStep step);

// A saved progress step as the wizard shows it: `personal`, `encryption` and `accounts` as they
// are, `currency` and `theme` (steps of earlier editions) as `personal`; nothing for any other
// text, which is never saved as progress.
std::optional<WizardStep> savedStepShown(std::string_view saved);

} // namespace quorrel::setup
