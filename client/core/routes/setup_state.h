// The set-up state the wizard and the start pages work with: the edition chosen at the start
// (`finance-onboarding-mode` in the local key-value storage) and the person's progress, kept in
// the settings so that it syncs.
#pragma once

#include "client/core/storage/local_storage.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::operations {
class SharedHousehold;
}

namespace quorrel::routes {

class SettingsWriter;

// Progress is read from the shared household each time (the settings writes refill it); the
// edition is read once and again on refresh().
class SetupState {
public:
  SetupState(storage::LocalStorage& localStorage, const operations::SharedHousehold& household,
             SettingsWriter& settings);

  // The person's `setupComplete`, or a completion this object wrote.
  bool complete() const;
  // Not complete, and a step saved.
  bool started() const;
  // The saved `setupStep`; nothing once complete.
  std::optional<std::string> step() const;

  // `local` or `cloud` as stored; ChosenEdition::None when nothing (or anything else) is.
  storage::ChosenEdition mode() const { return mode_; }
  // Stores the edition; None forgets it, as reset() does.
  void setMode(storage::ChosenEdition mode);
  void reset();
  void refresh();

  // Saves the step (only `personal`, `encryption`, `accounts` or `currency`; false for any
  // other) when it differs from the saved one. False when the write failed.
  bool setStep(std::string_view step);

  // Writes `setupComplete` and `themeChosen` true. Once that write succeeded, later calls write
  // nothing and return true; after a failure the next call writes again. True when stored.
  bool markComplete();

private:
  storage::LocalStorage& localStorage_;
  const operations::SharedHousehold& household_;
  SettingsWriter& settings_;
  storage::ChosenEdition mode_ = storage::ChosenEdition::None;
  bool completionWritten_ = false;
};

} // namespace quorrel::routes
