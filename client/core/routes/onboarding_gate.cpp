// The set-up state of a household, from its lists and the person's settings.
#include "client/core/routes/onboarding_gate.h"

#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"

#include <array>

namespace quorrel::routes {

// Picks the app or the wizard by checks in a fixed order, first the completed flag, then the data
// lists, then the stored step, so existing data wins over a half-finished wizard.
OnboardingGate onboardingGate(const operations::FinanceData& household) {
  const json::Value& settings = household.settings();
  if (json::isTrue(settings, "setupComplete")) return {};
  // Accounts are not among these lists: a household holding nothing but accounts stays in the
  // wizard.
  static constexpr std::array<std::string_view, 6> kDataLists = {
      "transactions", "bills", "goals", "holdings", "transfers", "goalContributions"};
  for (std::string_view list : kDataLists)
    if (!household.list(list).Empty()) return {};
  const std::string_view stored = json::stringMember(settings, "setupStep");
  const bool resumable = stored == "accounts" || stored == "encryption";
  return {OnboardingGate::Route::Wizard, std::string(resumable ? stored : "personal")};
}

} // namespace quorrel::routes
