// The set-up wizard's step model: the steps that show progress, the step names its address
// accepts, and the addresses of the wizard and of the start page.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace quorrel::routes {

// Every step the `/welcome/` segment accepts, in the wizard's own order.
inline constexpr std::array<std::string_view, 9> kWelcomeSteps = {
    "start", "new", "mode", "auth", "account", "migrate", "personal", "encryption", "accounts"};

// The steps that show progress, in order; the second list leaves out `encryption` for people
// the protection-level step does not apply to.
inline constexpr std::array<std::string_view, 4> kWizardSteps = {"account", "personal",
                                                                 "encryption", "accounts"};
inline constexpr std::array<std::string_view, 3> kWizardStepsWithoutEncryption = {
    "account", "personal", "accounts"};

enum class EncryptionStep { Shown, Skipped };

std::span<const std::string_view> wizardStepList(EncryptionStep encryption);

bool isWelcomeStep(std::string_view step);

// Percent shown for a step: `account` 25, `personal` 55, `encryption` 78, `accounts` 90; 0 for
// any other step.
int progressFor(std::string_view step);
// The previous step's progress in the list in use; 0 for its first step and for a step outside it.
int progressBefore(std::string_view step, EncryptionStep encryption);

// `/welcome/{step}`.
std::string wizardPath(std::string_view step);

// `/start`, or `/start?next=` followed by the destination as encodeURIComponent writes it.
std::string startPageLink(std::string_view destination = {});

} // namespace quorrel::routes
