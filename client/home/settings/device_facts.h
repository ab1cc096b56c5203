// What this device holds that decides which settings and features are offered: an open offline
// household, a stored cloud sign-in.
#pragma once

namespace quorrel::storage {
class DeviceStorage;
}

namespace quorrel::settings {

struct DeviceFacts {
  // An offline household is the working one (`offline:current` is set).
  bool offlineHouseholdOpen = false;
  // A cloud sign-in is stored on this device.
  bool cloudIdentity = false;
  // The app lock is offered here.
  bool appLockOffered = false;
};

// Read from device storage; a storage that cannot be read holds nothing.
DeviceFacts readDeviceFacts(storage::DeviceStorage& storage);

} // namespace quorrel::settings
