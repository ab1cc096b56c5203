// The route guard, the wizard page's own redirect and the wizard's step model.
#include "client/core/routes/route_guard.h"
#include "client/core/routes/wizard_steps.h"

#include <gtest/gtest.h>

namespace quorrel::routes {
namespace {

// A default gate means the household is set up and the app is open.
const OnboardingGate kSetUp{};
const OnboardingGate kWizardPersonal{OnboardingGate::Route::Wizard, "personal"};
const OnboardingGate kWizardEncryption{OnboardingGate::Route::Wizard, "encryption"};

// An empty redirect means the path is allowed as it stands.
struct GuardCase {
  std::string_view path;
  OnboardingGate gate;
  SignIn signIn;
  std::optional<std::string> redirect;
};

TEST(GuardRouteTest, FollowsTheGuardsOrder) {
  // The order shows where rules compete. Public paths win over required sign-in, and required
  // sign-in wins over the wizard, so /welcome/personal goes to the start page even for a household
  // at that very step. The wizard prefix matches whole segments: /welcome and /welcome/accounts
  // belong to it, /welcomed does not. Unknown pages are let through for a household that is set
  // up.
  const std::vector<GuardCase> cases = {
      // Public routes are allowed in any state, even with sign-in required.
      {"/login", kWizardPersonal, SignIn::Required, std::nullopt},
      {"/privacy", kSetUp, SignIn::Required, std::nullopt},
      {"/start/new", kWizardEncryption, SignIn::NotRequired, std::nullopt},
      // Sign-in required: the start page, continuing to the path with its query.
      {"/calendar", kSetUp, SignIn::Required, "/start?next=%2Fcalendar"},
      {"/accounts?tab=portfolio", kSetUp, SignIn::Required,
       "/start?next=%2Faccounts%3Ftab%3Dportfolio"},
      {"/welcome/personal", kWizardPersonal, SignIn::Required, "/start?next=%2Fwelcome%2Fpersonal"},
      // In the wizard: its routes only; the rest go to the current step.
      {"/welcome", kWizardPersonal, SignIn::NotRequired, std::nullopt},
      {"/welcome/accounts", kWizardPersonal, SignIn::NotRequired, std::nullopt},
      {"/calendar", kWizardPersonal, SignIn::NotRequired, "/welcome/personal"},
      {"/", kWizardEncryption, SignIn::NotRequired, "/welcome/encryption"},
      {"/welcomed", kWizardPersonal, SignIn::NotRequired, "/welcome/personal"},
      // Set up: the wizard goes to the dashboard; everything else is allowed.
      {"/welcome/personal", kSetUp, SignIn::NotRequired, "/"},
      {"/welcome?step=x", kSetUp, SignIn::NotRequired, "/"},
      {"/calendar", kSetUp, SignIn::NotRequired, std::nullopt},
      {"/no-such-page", kSetUp, SignIn::NotRequired, std::nullopt},
  };
  for (const GuardCase& guard : cases)
    EXPECT_EQ(guardRoute(guard.path, guard.gate, guard.signIn).redirectTo, guard.redirect)
        << guard.path;
}

TEST(WelcomeRedirectTest, UnknownOrMissingStepsGoToTheHouseholdsStep) {
  EXPECT_EQ(welcomeRedirect("accounts", kWizardPersonal), std::nullopt);
  // A known step is accepted whatever the gate says. Sending a finished household away from the
  // wizard is the guard's job, not this function's.
  EXPECT_EQ(welcomeRedirect("start", kSetUp), std::nullopt);
  EXPECT_EQ(welcomeRedirect("", kWizardEncryption), "/welcome/encryption");
  EXPECT_EQ(welcomeRedirect("currency", kWizardEncryption), "/welcome/encryption");
  // Step names are case-sensitive, so "Personal" is unknown and the target comes from the gate's
  // step.
  EXPECT_EQ(welcomeRedirect("Personal", kWizardPersonal), "/welcome/personal");
  // A gate outside the wizard has no step to offer, so the fallback is the first one, personal.
  EXPECT_EQ(welcomeRedirect("bogus", kSetUp), "/welcome/personal");
}

TEST(WizardStepsTest, ProgressFollowsTheListInUse) {
  EXPECT_EQ(progressFor("account"), 25);
  EXPECT_EQ(progressFor("accounts"), 90);
  EXPECT_EQ(progressFor("start"), 0);
  // Progress before a step is that of the step preceding it in the list in use, and 0 for the
  // first.
  EXPECT_EQ(progressBefore("account", EncryptionStep::Shown), 0);
  EXPECT_EQ(progressBefore("encryption", EncryptionStep::Shown), 55);
  // With encryption shown, accounts follows it and starts from its 78. With encryption skipped,
  // accounts follows the step that ends at 55, so the bar does not jump over a step the person
  // never saw.
  EXPECT_EQ(progressBefore("accounts", EncryptionStep::Shown), 78);
  EXPECT_EQ(progressBefore("accounts", EncryptionStep::Skipped), 55);
  // A step missing from the list in use has no predecessor and gives 0.
  EXPECT_EQ(progressBefore("encryption", EncryptionStep::Skipped), 0);
  EXPECT_EQ(wizardStepList(EncryptionStep::Skipped).size(), 3u);
}

TEST(WizardStepsTest, StartLinkEncodesTheDestinationAsEncodeUriComponentDoes) {
  EXPECT_EQ(startPageLink(), "/start");
  // Escaping & and # keeps them inside the next parameter; left bare they would end it. A space
  // becomes %20, not +, and é becomes its two UTF-8 bytes, C3 and A9.
  EXPECT_EQ(startPageLink("/find?q=rent & café#top"),
            "/start?next=%2Ffind%3Fq%3Drent%20%26%20caf%C3%A9%23top");
  // Letters and the marks - _ . ! ~ * ' ( ) pass through unescaped, while the leading slash still
  // becomes %2F.
  EXPECT_EQ(startPageLink("/a-b_c.d!e~f*g'h(i)"), "/start?next=%2Fa-b_c.d!e~f*g'h(i)");
  EXPECT_EQ(wizardPath("migrate"), "/welcome/migrate");
}

} // namespace
} // namespace quorrel::routes
