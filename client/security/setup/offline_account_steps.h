// The wizard's dealings with the offline account: naming one (a device keeps one; the field's
// own message comes from OfflineAccounts::offlineUsernameError), naming the data already on the
// device, and opening the existing one.
#pragma once

#include "client/security/setup/step_outcome.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorrel::storage {
class OfflineAccounts;
}

namespace quorrel::setup {

// The `account` step: a new offline account with a fresh household, then `personal`.
StepOutcome createOfflineAccountStep(storage::OfflineAccounts& accounts, std::string_view username);

// The `migrate` step: the data already on the device becomes an offline account whose set-up
// counts as complete, then the app.
StepOutcome nameDeviceDataStep(storage::OfflineAccounts& accounts, std::string_view username);

// Opening the device's offline account from `auth` or `account`: refused while a cloud sign-in
// is stored; then `personal`, or the app when the household is already set up.
StepOutcome openOfflineAccountStep(storage::OfflineAccounts& accounts, std::string_view id,
                                   bool setupComplete);

} // namespace quorrel::setup
