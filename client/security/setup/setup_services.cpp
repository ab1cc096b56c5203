// The set-up services over device storage, and the route guard built from the root load.
#include "client/security/setup/setup_services.h"

#include "client/core/operations/shared_household.h"
#include "client/core/routes/route_sets.h"
#include "client/core/routes/stored_sign_in.h"

#include <variant>

namespace quorrel::setup {

SetupServices::SetupServices(storage::DeviceStorage& storage,
                             operations::SharedHousehold& household, SettingsPoster postSettings)
    : storage(storage), household(household), postSettings(std::move(postSettings)),
      offlineAccounts(storage), settingsWriter(this->postSettings),
      setupState(storage.localStorage(), household, settingsWriter),
      rootLoader(storage, offlineAccounts) {
  effects.recordStart();
}

bool SetupServices::offlineAccountOpen() {
  if (!offlineAccounts.offlineAccountsState().ready) offlineAccounts.initOfflineAccounts();
  return offlineAccounts.currentOfflineAccountId().has_value();
}

bool SetupServices::signedIn() {
  return !offlineAccountOpen() && routes::readStoredSignIn(storage.objects()).user != nullptr;
}

WizardSituation SetupServices::situation() {
  setupState.refresh();
  const storage::OfflineAccountsState& accounts = offlineAccounts.offlineAccountsState();
  WizardSituation situation;
  situation.signedIn = signedIn();
  // Naming the data clears what the start-up check found only on the next start.
  situation.unownedDataOnDevice = accounts.needsMigration && accounts.accounts.empty();
  situation.offlineAccountOpen = offlineAccountOpen();
  situation.onboardingMode = setupState.mode();
  situation.started = setupState.started();
  situation.complete = setupState.complete();
  situation.savedStep = setupState.step();
  situation.protectionStepPending =
      protectionStepPending(situation.signedIn, storage.localStorage());
  return situation;
}

std::optional<std::string> SetupServices::guard(std::string_view address) {
  const operations::FinanceData shown = household.data();
  const routes::RootLoadResult load = rootLoader.load(address, &shown);
  if (const auto* redirect = std::get_if<routes::RootRedirect>(&load)) return redirect->target;
  const auto& page = std::get<routes::RootPageData>(load);
  const std::string_view path = routes::routePath(address);
  effects.recordNavigation(path);
  // A silent write: a failure leaves the household as it is, to be tried on a later visit.
  try {
    effects.apply(path, page.household);
  } catch (...) {
  }
  return std::nullopt;
}

} // namespace quorrel::setup
