// The open-time settings decisions.
#include "client/core/routes/open_effects.h"

#include "client/core/cash_accounts.h"
#include "client/core/currencies.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/routes/onboarding_gate.h"
#include "client/core/routes/route_sets.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quorrel::routes {

// Turns the household and its settings into a small patch, a currency code or a visit, or into
// nothing when no write is due; the caller does the writing. The set-up gate serves two of the
// decisions: the same answer that completes set-up for a household with data also lets its visits
// count.
std::optional<json::Document> automaticCompletionPatch(const operations::FinanceData& household) {
  if (json::isTrue(household.settings(), "setupComplete")) return std::nullopt;
  // With the flag not true, only a non-empty data list can put the gate outside the wizard.
  if (onboardingGate(household).inWizard()) return std::nullopt;
  json::Document patch(rapidjson::kObjectType);
  for (std::string_view field : {"setupComplete", "themeChosen", "walkthroughSeen"})
    json::setMemberBool(patch, field, true, patch.GetAllocator());
  return patch;
}

std::optional<std::string> foreignCurrencyByUse(const operations::FinanceData& household) {
  const json::Value& settings = household.settings();
  if (!json::stringMember(settings, "foreignCurrency").empty()) return std::nullopt;
  const std::string_view home = json::stringMember(settings, "homeCurrency");
  // The set holds views, not copies, so the winning code is copied into a string before it is
  // returned. With home EUR, entries in USD, EUR and USD leave just USD; one more in GBP makes two
  // codes, and the answer is nothing.
  std::set<std::string_view> others;
  const auto note = [&](const json::Value& record, std::string_view field) {
    const std::string_view code = json::stringMember(record, field);
    if (!code.empty() && code != home) others.insert(code);
  };
  for (const json::Value& entry : household.transactions().GetArray())
    note(entry, "currency");
  for (const json::Value& transfer : household.transfers().GetArray()) {
    note(transfer, "currency");
    note(transfer, "toCurrency");
  }
  for (const json::Value& account : household.accounts().GetArray())
    if (isActiveAccount(account) || !isCashAccount(account)) note(account, "currency");
  if (others.size() != 1 || !isKnownCurrency(*others.begin())) return std::nullopt;
  return std::string(*others.begin());
}

json::Document ActiveDay::patch() const {
  json::Document patch(rapidjson::kObjectType);
  json::setMember(patch, "lastActiveOn", today, patch.GetAllocator());
  json::setMember(patch, "loginStreak", static_cast<double>(loginStreak), patch.GetAllocator());
  return patch;
}

std::optional<ActiveDay> activeDay(const json::Value& settings, std::string_view today) {
  ActiveDay day;
  day.today = std::string(today);
  const std::string_view last = json::stringMember(settings, "lastActiveOn");
  // A text that is not a valid date counts as no earlier visit: the gap stays empty and the streak
  // stays 1.
  if (isValidDate(last)) {
    if (!(today > last)) return std::nullopt;
    day.gapDays = daysBetween(last, today);
  }
  // An empty gap does not equal 1 either. From 2024-03-09 to 2024-03-10 a streak of 4 becomes 5; a
  // day later it would start again at 1.
  if (day.gapDays == 1) {
    const std::optional<double> previous = json::numberMember(settings, "loginStreak");
    // Kept within the integers a double holds exactly, whatever a synced document says.
    constexpr double kLongestStreak = 9007199254740990.0;
    // The finite check, floor and clamp come before the cast because converting a double outside
    // the integer's range is undefined. A stored 4.7 gives 5, and -3 gives 1.
    const double streak = previous && std::isfinite(*previous) ? std::floor(*previous) : 0;
    day.loginStreak = static_cast<std::int64_t>(std::clamp(streak, 0.0, kLongestStreak)) + 1;
  }
  return day;
}

bool countsAsActiveDay(std::string_view path, const operations::FinanceData& household) {
  const std::string_view route = routePath(path);
  if (isPublicRoute(route) || isWizardRoute(route)) return false;
  return !onboardingGate(household).inWizard();
}

} // namespace quorrel::routes
