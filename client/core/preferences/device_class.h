// The kind of screen the app is on and the motion the person wants; never stored.
#pragma once

namespace quorrel::display {

enum class DeviceClass { Phone, Tablet, Desktop };
enum class Motion { Full, Reduced };

struct DeviceProfile {
  DeviceClass deviceClass = DeviceClass::Desktop;
  Motion motion = Motion::Full;
  friend bool operator==(const DeviceProfile&, const DeviceProfile&) = default;
};

// Phone below 640 px, tablet from 640 to 1023 px, desktop from 1024 px.
DeviceClass deviceClassForWidth(int widthPixels);

} // namespace quorrel::display
