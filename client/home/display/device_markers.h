// What this device has already shown: the daily digest's last day and cloud-sync disclosures.
#pragma once

#include "client/core/storage/local_storage.h"

#include <set>
#include <string>
#include <string_view>

namespace quorrel::display {

inline constexpr std::string_view kDigestLastShownKey = "digest:lastShown";
inline constexpr std::string_view kCloudDisclosureSeenPrefix = "cloud:disclosureSeen:v2:";

// Keep one for the whole run: it remembers the disclosures seen even when storage fails. A storage
// that fails reads as holding nothing, and a write that fails is dropped.
class DeviceMarkers {
public:
  explicit DeviceMarkers(storage::LocalStorage& storage) : storage_(storage) {}

  // The date this device last showed the digest; empty when never.
  std::string digestLastShown();
  // The later, compared as text, of this device's date and the person's `digestLastShown`
  // setting: the digest was shown on that day somewhere.
  std::string digestLastShownFor(std::string_view settingValue);
  // Stores the device's date. The person's setting is the caller's to write, through the
  // settings operation.
  void markDigestShown(std::string_view date);

  bool cloudDisclosureSeen(std::string_view key);
  void markCloudDisclosureSeen(std::string_view key);

private:
  storage::LocalStorage& storage_;
  std::set<std::string, std::less<>> disclosuresSeen_;
};

} // namespace quorrel::display
