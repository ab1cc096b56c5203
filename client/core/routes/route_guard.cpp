// Deciding whether a route is allowed, in the guard's order.
#include "client/core/routes/route_guard.h"

#include "client/core/routes/route_sets.h"
#include "client/core/routes/wizard_steps.h"

namespace quorrel::routes {
// Settles a navigation by the first test that matches; public routes pass before the sign-in and
// wizard tests, so the start page that a sign-in redirect leads to is not redirected again.
GuardDecision guardRoute(std::string_view path, const OnboardingGate& gate, SignIn signIn) {
  const std::string_view route = routePath(path);
  if (isPublicRoute(route)) return {};
  if (signIn == SignIn::Required) return {startPageLink(path)};
  if (gate.inWizard()) {
    if (isWizardRoute(route)) return {};
    return {wizardPath(gate.step)};
  }
  if (isWizardRoute(route)) return {"/"};
  return {};
}

std::optional<std::string> welcomeRedirect(std::string_view stepSegment,
                                           const OnboardingGate& gate) {
  if (isWelcomeStep(stepSegment)) return std::nullopt;
  // `personal` is itself a welcome step, so following this fallback does not ask for a second
  // redirect.
  return wizardPath(gate.inWizard() ? std::string_view(gate.step) : "personal");
}

} // namespace quorrel::routes
