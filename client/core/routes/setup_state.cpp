// The set-up state over the local key-value storage and the person's settings.
#include "client/core/routes/setup_state.h"

#include "client/core/json_access.h"
#include "client/core/operations/shared_household.h"
#include "client/core/routes/settings_writer.h"
#include "client/core/storage/local_storage.h"

namespace quorrel::routes {
namespace {

// Keeps the chosen edition as a cached copy of local storage, and reads progress from the shared
// household on each call, writing it back as small settings patches. Completion outranks a saved
// step: once complete() is true, started() is false and step() is empty. An edition stored by
// other code shows in mode() only after refresh().
storage::ChosenEdition editionFrom(const std::optional<std::string>& stored) {
  if (stored == "local") return storage::ChosenEdition::Local;
  if (stored == "cloud") return storage::ChosenEdition::Cloud;
  return storage::ChosenEdition::None;
}

bool isKeptStep(std::string_view step) {
  return step == "personal" || step == "encryption" || step == "accounts" || step == "currency";
}

} // namespace

SetupState::SetupState(storage::LocalStorage& localStorage,
                       const operations::SharedHousehold& household, SettingsWriter& settings)
    : localStorage_(localStorage), household_(household), settings_(settings) {
  refresh();
}

bool SetupState::complete() const {
  // The flag keeps the answer true after a successful write, whatever the household read here
  // shows.
  return completionWritten_ || json::isTrue(household_.data().settings(), "setupComplete");
}

bool SetupState::started() const {
  return !complete() && step().has_value();
}

std::optional<std::string> SetupState::step() const {
  if (complete()) return std::nullopt;
  const std::string_view stored = json::stringMember(household_.data().settings(), "setupStep");
  if (stored.empty()) return std::nullopt;
  return std::string(stored);
}

void SetupState::setMode(storage::ChosenEdition mode) {
  // None has no stored text of its own, so the key is removed instead of written.
  if (mode == storage::ChosenEdition::None) return reset();
  localStorage_.set(storage::kOnboardingModeKey,
                    mode == storage::ChosenEdition::Cloud ? "cloud" : "local");
  mode_ = mode;
}

void SetupState::reset() {
  localStorage_.remove(storage::kOnboardingModeKey);
  mode_ = storage::ChosenEdition::None;
}

void SetupState::refresh() {
  mode_ = editionFrom(localStorage_.get(storage::kOnboardingModeKey));
}

bool SetupState::setStep(std::string_view step) {
  if (!isKeptStep(step)) return false;
  // Compares with the raw setting, not with step(), which is empty once set-up is complete.
  if (json::stringMember(household_.data().settings(), "setupStep") == step) return true;
  json::Document patch(rapidjson::kObjectType);
  json::setMember(patch, "setupStep", step, patch.GetAllocator());
  return settings_.writeSettings(patch);
}

bool SetupState::markComplete() {
  // Only a write made by this object stops a repeat; a household that already says `setupComplete`
  // does not.
  if (completionWritten_) return true;
  // Both members travel in one patch, so a single result covers them.
  json::Document patch(rapidjson::kObjectType);
  json::setMemberBool(patch, "setupComplete", true, patch.GetAllocator());
  json::setMemberBool(patch, "themeChosen", true, patch.GetAllocator());
  completionWritten_ = settings_.writeSettings(patch);
  return completionWritten_;
}

} // namespace quorrel::routes
