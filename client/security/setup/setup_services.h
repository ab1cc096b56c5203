// What the set-up pages and the route guard share for one data directory: the offline accounts,
// the set-up state with its settings writer, the root load and the effects of every navigation.
#pragma once

#include "client/core/operations/mutation_hooks.h"
#include "client/core/operations/mutations.h"
#include "client/core/routes/client_effects.h"
#include "client/core/routes/root_load.h"
#include "client/core/routes/settings_writer.h"
#include "client/core/routes/setup_state.h"
#include "client/core/storage/offline_accounts.h"
#include "client/security/setup/wizard_route.h"

#include <functional>

namespace quorrel::operations {
class SharedHousehold;
}

namespace quorrel::setup {

// Posts a settings patch the way the pages post their mutations; the operation's outcome.
using SettingsPoster = std::function<operations::MutationOutcome(const json::Value& patch)>;

class PostedSettingsWriter final : public routes::SettingsWriter {
public:
  explicit PostedSettingsWriter(SettingsPoster post) : post_(std::move(post)) {}
  bool writeSettings(const json::Value& patch) override { return post_(patch).ok; }

private:
  SettingsPoster post_;
};

// Used on the client's thread; it refers to the app client's own pieces, which outlive it.
class SetupServices {
public:
  SetupServices(storage::DeviceStorage& storage, operations::SharedHousehold& household,
                SettingsPoster postSettings);

  storage::DeviceStorage& storage;
  operations::SharedHousehold& household;
  SettingsPoster postSettings;
  storage::OfflineAccounts offlineAccounts;
  PostedSettingsWriter settingsWriter;
  routes::SetupState setupState;
  routes::RootLoader rootLoader;

  // What the wizard's routing looks at, read now.
  WizardSituation situation();
  // A cloud sign-in that counts: stored with a user, and no offline account open.
  bool signedIn();
  bool offlineAccountOpen();

  // The route guard of every page: the root load with its redirect, then the navigation's
  // effects. Nothing when the address is allowed, else where to go.
  std::optional<std::string> guard(std::string_view address);

private:
  // The activity log records no navigation events yet.
  operations::NoActivityLog activity_;

public:
  routes::ClientEffects effects{settingsWriter, activity_};
};

} // namespace quorrel::setup
