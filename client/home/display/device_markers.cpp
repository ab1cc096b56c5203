// The device markers over local storage, tolerant of a storage that fails.
#include "client/home/display/device_markers.h"

#include "client/core/storage/storage_error.h"

#include <algorithm>

namespace quorrel::display {
namespace {

std::string disclosureKey(std::string_view key) {
  return std::string(kCloudDisclosureSeenPrefix) + std::string(key);
}

} // namespace

std::string DeviceMarkers::digestLastShown() {
  try {
    return storage_.get(kDigestLastShownKey).value_or("");
  } catch (const storage::StorageError&) {
    return {};
  }
}

std::string DeviceMarkers::digestLastShownFor(std::string_view settingValue) {
  return std::max(digestLastShown(), std::string(settingValue));
}

void DeviceMarkers::markDigestShown(std::string_view date) {
  try {
    storage_.set(kDigestLastShownKey, date);
  } catch (const storage::StorageError&) {
    // The digest may show once more on this device; nothing else depends on the marker.
  }
}

bool DeviceMarkers::cloudDisclosureSeen(std::string_view key) {
  if (disclosuresSeen_.contains(key)) return true;
  try {
    return storage_.get(disclosureKey(key)) == "true";
  } catch (const storage::StorageError&) {
    return false;
  }
}

void DeviceMarkers::markCloudDisclosureSeen(std::string_view key) {
  disclosuresSeen_.emplace(key);
  try {
    storage_.set(disclosureKey(key), "true");
  } catch (const storage::StorageError&) {
    // Remembered for this run all the same.
  }
}

} // namespace quorrel::display
