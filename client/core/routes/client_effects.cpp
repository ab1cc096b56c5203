// Running the open-time effects against the settings operation and the activity log.
#include "client/core/routes/client_effects.h"

#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/mutation_hooks.h"
#include "client/core/routes/open_effects.h"
#include "client/core/routes/settings_writer.h"

namespace quorrel::routes {

// Sends start and navigation events to the activity log and writes settings when the household
// calls for it. apply() runs three steps in turn, each keeping a memory of what it has dealt with.
// A write that returns false leaves that memory unset, so a later apply() tries the step again.
void ClientEffects::recordStart() {
  if (started_) return;
  started_ = true;
  activity_.recordEvent("lifecycle", "app-start", {});
}

void ClientEffects::recordNavigation(std::string_view path) {
  activity_.recordEvent("nav", "route-change", path);
}

void ClientEffects::apply(std::string_view path, const operations::FinanceData& household) {
  completeSetup(household);
  adoptForeignCurrency(household);
  recordActiveDay(path, household);
}

void ClientEffects::completeSetup(const operations::FinanceData& household) {
  if (completionWritten_) return;
  if (const std::optional<json::Document> patch = automaticCompletionPatch(household))
    completionWritten_ = settings_.writeSettings(*patch);
}

void ClientEffects::adoptForeignCurrency(const operations::FinanceData& household) {
  // Documents are compared by pointer, not by content. Holding the shared pointer keeps the old
  // address from being reused by a new document.
  if (household.document() && household.document() == currenciesReadIn_) return;
  const std::optional<std::string> code = foreignCurrencyByUse(household);
  // A code equal to the last one written means the household does not show that write yet, so it
  // is not sent twice.
  if (code && *code != foreignCurrencyWritten_) {
    json::Document patch(rapidjson::kObjectType);
    json::setMember(patch, "foreignCurrency", *code, patch.GetAllocator());
    if (!settings_.writeSettings(patch)) return; // read again next time, to try again
    foreignCurrencyWritten_ = *code;
  }
  currenciesReadIn_ = household.document();
}

void ClientEffects::recordActiveDay(std::string_view path,
                                    const operations::FinanceData& household) {
  if (!countsAsActiveDay(path, household)) return;
  const std::string today = localToday();
  if (activeDayRecorded_ == today) return;
  const std::optional<ActiveDay> day = activeDay(household.settings(), today);
  if (!day) {
    activeDayRecorded_ = today; // already recorded today, here or on another device
    return;
  }
  // The gap is fixed at the day's first attempt, before the write, so a retry or changed settings
  // later that day cannot alter the greeting.
  if (greetingDay_ != today) {
    greetingDay_ = today;
    greetingGapDays_ = day->gapDays;
  }
  if (settings_.writeSettings(day->patch())) activeDayRecorded_ = today;
}

} // namespace quorrel::routes
