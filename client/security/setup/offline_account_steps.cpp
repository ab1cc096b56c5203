// Offline account naming and opening for the wizard, with the messages it shows.
#include "client/security/setup/offline_account_steps.h"

#include "client/core/routes/wizard_steps.h"
#include "client/core/storage/offline_accounts.h"
#include "client/security/setup/setup_messages.h"

namespace quorrel::setup {
namespace {

// Runs offline account operations and turns their exceptions into step outcomes, so that none
// leaves these functions from the operation itself. `attempt` serves the two naming steps: an
// account error is shown in its own words, anything else as a general message, and the next
// address is used only on success.
template <typename Step> StepOutcome attempt(Step&& step, std::string next) {
  try {
    step();
  } catch (const storage::OfflineAccountError& error) {
    return {error.what(), {}};
  } catch (...) {
    return {std::string(kSomethingWentWrong), {}};
  }
  return {std::nullopt, std::move(next)};
}

} // namespace

StepOutcome createOfflineAccountStep(storage::OfflineAccounts& accounts,
                                     std::string_view username) {
  return attempt([&] { accounts.createOfflineAccount(username); }, routes::wizardPath("personal"));
}

StepOutcome nameDeviceDataStep(storage::OfflineAccounts& accounts, std::string_view username) {
  return attempt([&] { accounts.adoptCurrentData(username); }, "/");
}

// Has its own handlers instead of `attempt`, because the messages here are fixed: a household
// already open gets one text, every other failure another.
StepOutcome openOfflineAccountStep(storage::OfflineAccounts& accounts, std::string_view id,
                                   bool setupComplete) {
  try {
    accounts.openOfflineAccount(id);
  } catch (const storage::HouseholdOpenHereError&) {
    return {std::string(kAnotherAccountSignedIn), {}};
  } catch (...) {
    return {std::string(kOfflineAccountNotOpened), {}};
  }
  // A household that is already set up skips the rest of the wizard.
  return {std::nullopt, setupComplete ? "/" : routes::wizardPath("personal")};
}

} // namespace quorrel::setup
