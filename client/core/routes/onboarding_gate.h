// Whether a household is set up (the person goes to the app) or still in the set-up wizard, and
// at which step.
#pragma once

#include <string>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::routes {

struct OnboardingGate {
  enum class Route { App, Wizard };
  Route route = Route::App;
  std::string step; // with Route::Wizard: `personal`, `encryption` or `accounts`

  bool inWizard() const { return route == Route::Wizard; }
  bool operator==(const OnboardingGate&) const = default;
};

// The app once the person's `setupComplete` is true or the household holds any transaction,
// bill, goal, holding, transfer or goal contribution. Otherwise the wizard, at the stored
// `setupStep` when that is `accounts` or `encryption`, else at `personal`.
OnboardingGate onboardingGate(const operations::FinanceData& household);

} // namespace quorrel::routes
