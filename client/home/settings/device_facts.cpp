// Reading the device facts from the object store.
#include "client/home/settings/device_facts.h"

#include "client/core/storage/device_storage.h"
#include "client/core/storage/offline_accounts.h"

#include <exception>
#include <optional>

namespace quorrel::settings {

DeviceFacts readDeviceFacts(storage::DeviceStorage& storage) {
  DeviceFacts facts;
  try {
    const std::optional<json::Document> current =
        storage.objects().get(storage::kOfflineCurrentKey);
    facts.offlineHouseholdOpen = current && current->IsString() && current->GetStringLength() > 0;
    facts.cloudIdentity = storage.objects().has(storage::kAuthIdentityKey);
  } catch (const std::exception&) {
    // Offered as to a device that holds nothing: nothing is offered that needs a household.
    return {};
  }
  // The app lock is not built yet, so it is offered nowhere.
  return facts;
}

} // namespace quorrel::settings
