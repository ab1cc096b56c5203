// The route guard: where a person may go given the household's set-up state, and the wizard
// page's own rule for its step segment.
#pragma once

#include "client/core/routes/onboarding_gate.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::routes {

enum class SignIn { NotRequired, Required };

struct GuardDecision {
  std::optional<std::string> redirectTo; // nothing: the route is allowed

  bool allowed() const { return !redirectTo; }
};

// `path` is the address's path, optionally with its query (kept in a continuation link).
// A public route is always allowed; when sign-in is required, anything else goes to the start
// page with the path as its continuation; in the wizard only wizard routes are allowed and the
// rest go to the wizard path of the gate's step; once set up, a wizard route goes to `/`;
// anything else is allowed.
GuardDecision guardRoute(std::string_view path, const OnboardingGate& gate, SignIn signIn);

// The `/welcome` page with that step segment (empty when there is none): nothing when the
// segment is one of the nine steps, else the wizard path of the gate's step, or of `personal`
// when the household is not in the wizard. The page answers that redirect with status 307.
std::optional<std::string> welcomeRedirect(std::string_view stepSegment,
                                           const OnboardingGate& gate);

} // namespace quorrel::routes
