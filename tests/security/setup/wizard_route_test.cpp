// Where the wizard begins and which step it shows for an address.
#include "client/security/setup/wizard_route.h"

#include <gtest/gtest.h>

namespace quorrel::setup {
namespace {

// Checks the wizard's routing as plain functions of a WizardSituation, with no client or data
// directory behind them. The small builders start from a default situation and set just the fields
// a case needs. The first test asks firstWizardStep where the wizard begins, the second pairs
// situations with addresses for stepForAddress, and the last takes step names to values and back.
// Variants are made by copying a situation and changing a field, so no case alters another.
WizardSituation freshDesktop() {
  return {};
}
WizardSituation signedIn() {
  WizardSituation situation;
  situation.signedIn = true;
  situation.protectionStepPending = true;
  return situation;
}
WizardSituation unownedData() {
  WizardSituation situation;
  situation.unownedDataOnDevice = true;
  return situation;
}
// A saved step implies a wizard already begun: offlineOpen("accounts") gives `started` true with
// that step, while offlineOpen() leaves `started` false and `savedStep` empty.
WizardSituation offlineOpen(std::optional<std::string> saved = std::nullopt) {
  WizardSituation situation;
  situation.offlineAccountOpen = true;
  situation.started = saved.has_value();
  situation.savedStep = std::move(saved);
  return situation;
}

TEST(FirstWizardStepTest, FollowsTheFourRules) {
  EXPECT_EQ(firstWizardStep(freshDesktop()), WizardStep::Start);
  EXPECT_EQ(firstWizardStep(unownedData()), WizardStep::Migrate);
  EXPECT_EQ(firstWizardStep(offlineOpen()), WizardStep::Personal);
  WizardSituation cloudChosen;
  cloudChosen.onboardingMode = storage::ChosenEdition::Cloud;
  EXPECT_EQ(firstWizardStep(cloudChosen), WizardStep::Personal);
  // Adds just a sign-in to the situation that gave Migrate above, so the different result shows
  // that a sign-in outranks unowned data.
  WizardSituation signedInWithData = unownedData();
  signedInWithData.signedIn = true;
  EXPECT_EQ(firstWizardStep(signedInWithData), WizardStep::Personal);
  // Unowned data leads to Migrate only where the offline edition is available; with the flag off,
  // the same data gives Personal.
  WizardSituation browser = unownedData();
  browser.offlineEditionAvailable = false;
  EXPECT_EQ(firstWizardStep(browser), WizardStep::Personal);
}

TEST(StepForAddressTest, ShowsTheRightStep) {
  struct Case {
    std::string_view address;
    WizardSituation situation;
    WizardStep shown;
  };
  WizardSituation offlineEncryption = offlineOpen("encryption");
  WizardSituation signedInAtEncryption = signedIn();
  signedInAtEncryption.started = true;
  signedInAtEncryption.savedStep = "encryption";
  // Copied after the saved step is set, so it differs from signedInAtEncryption in the pending
  // flag alone: the one is shown Encryption, the other Accounts.
  WizardSituation protectionPassed = signedInAtEncryption;
  protectionPassed.protectionStepPending = false;
  // Once begun, unowned data no longer holds the wizard at Migrate, as it does for "account" with
  // the unstarted situation.
  WizardSituation startedMigration = unownedData();
  startedMigration.started = true;
  startedMigration.savedStep = "personal";

  const std::vector<Case> cases = {
      // A fresh desktop: the entry steps as addressed, anything else begins at `start`.
      {"", freshDesktop(), WizardStep::Start},
      {"new", freshDesktop(), WizardStep::New},
      {"auth", freshDesktop(), WizardStep::Auth},
      {"account", freshDesktop(), WizardStep::Account},
      {"personal", freshDesktop(), WizardStep::Start},
      {"migrate", freshDesktop(), WizardStep::Start},
      {"bogus", freshDesktop(), WizardStep::Start},
      // Unowned data is named first.
      {"", unownedData(), WizardStep::Migrate},
      {"account", unownedData(), WizardStep::Migrate},
      {"personal", startedMigration, WizardStep::Personal},
      // The start pages are for people who have not begun.
      {"new", signedIn(), WizardStep::Personal},
      {"start", offlineOpen(), WizardStep::Personal},
      // The saved step resumes; earlier editions' steps show as `personal`.
      {"", offlineOpen("currency"), WizardStep::Personal},
      {"", offlineOpen("theme"), WizardStep::Personal},
      {"", offlineOpen("accounts"), WizardStep::Accounts},
      {"", offlineOpen("nonsense"), WizardStep::Personal},
      {"accounts", offlineOpen(), WizardStep::Accounts},
      // The protection step only for a signed-in user who has not passed it here.
      {"encryption", offlineOpen(), WizardStep::Accounts},
      {"", offlineEncryption, WizardStep::Accounts},
      {"", signedInAtEncryption, WizardStep::Encryption},
      {"encryption", protectionPassed, WizardStep::Accounts},
  };
  // Comparing names instead of enum values makes a failure print readable steps.
  for (const Case& route : cases)
    EXPECT_EQ(wizardStepName(stepForAddress(route.address, route.situation)),
              wizardStepName(route.shown))
        << "address '" << route.address << "', first "
        << wizardStepName(firstWizardStep(route.situation));
}

TEST(WizardStepTest, NamesRoundTrip) {
  for (std::string_view name :
       {"start", "new", "mode", "auth", "account", "migrate", "personal", "encryption", "accounts"})
    EXPECT_EQ(wizardStepName(*wizardStepNamed(name)), name);
  // Not a step name, so the lookup is empty; a saved "currency" still shows as Personal in the
  // route cases above.
  EXPECT_EQ(wizardStepNamed("currency"), std::nullopt);
}

} // namespace
} // namespace quorrel::setup
