// The "Erase device data" group of the settings page: wiping the offline household open on this
// device, once the person has typed "delete".
#pragma once

#include "client/home/settings/settings_page.h"

#include <string_view>

namespace quorrel::storage {
class DeviceStorage;
}

namespace quorrel::settings {

inline constexpr std::string_view kErasedMessage = "The data on this device has been erased.";
inline constexpr std::string_view kEraseFailedMessage = "Could not erase the data on this device.";

// The confirmation the person types: "delete", in any letter case, blanks around it ignored.
bool erasureConfirmed(std::string_view typed);

// Posts (`action` `erase` with `confirm`): the open offline household, its document and
// attachments go; other offline households on this device stay. The answer tells the page to
// load / again.
SettingsGroupHandler eraseGroup(storage::DeviceStorage& storage);

} // namespace quorrel::settings
