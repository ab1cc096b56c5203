// The set-up state of a household: the app once set up or holding data, else the wizard step.
#include "client/core/routes/onboarding_gate.h"
#include "household_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::routes {
namespace {

using testing::household;

const OnboardingGate kApp{};
OnboardingGate wizardAt(std::string step) {
  return {OnboardingGate::Route::Wizard, std::move(step)};
}

TEST(OnboardingGateTest, DecidesFromProgressAndData) {
  const std::vector<std::pair<std::string_view, OnboardingGate>> cases = {
      {"{}", wizardAt("personal")},
      {R"({"settings":{"homeCurrency":"USD","setupStep":"encryption"}})", wizardAt("encryption")},
      {R"({"settings":{"homeCurrency":"USD","setupStep":"accounts"}})", wizardAt("accounts")},
      // Only those two steps resume where they were.
      {R"({"settings":{"homeCurrency":"USD","setupStep":"currency"}})", wizardAt("personal")},
      {R"({"settings":{"homeCurrency":"USD","setupComplete":true}})", kApp},
      // Any record of the household's own counts as set up.
      {R"({"transactions":[{"id":"t1"}]})", kApp},
      {R"({"goalContributions":[{"id":"c1"}]})", kApp},
      {R"({"transfers":[{"id":"x1"}],"settings":{"homeCurrency":"USD","setupStep":"accounts"}})",
       kApp},
      // Accounts alone (the automatic cash account, or any other) do not.
      {R"({"accounts":[{"id":"a1","kind":"checking"}]})", wizardAt("personal")},
  };
  for (const auto& [members, gate] : cases)
    EXPECT_EQ(onboardingGate(household(members)), gate) << members;
}

TEST(OnboardingGateTest, ReadsThePersonsOwnProgressInAClaimedDocument) {
  const std::string_view members =
      R"({"settings":{"homeCurrency":"USD","setupComplete":true},)"
      R"("userState":{"u1":{"setupStep":"encryption"},"u2":{"setupComplete":true}}})";
  const auto document = std::make_shared<const json::Document>(testing::householdDocument(members));
  EXPECT_EQ(onboardingGate(operations::toFinanceData(document, "u1")), wizardAt("encryption"));
  EXPECT_EQ(onboardingGate(operations::toFinanceData(document, "u2")), kApp);
}

} // namespace
} // namespace quorrel::routes
