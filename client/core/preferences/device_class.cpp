// The width breakpoints of the device classes.
#include "client/core/preferences/device_class.h"

namespace quorrel::display {

DeviceClass deviceClassForWidth(int widthPixels) {
  if (widthPixels < 640) return DeviceClass::Phone;
  if (widthPixels < 1024) return DeviceClass::Tablet;
  return DeviceClass::Desktop;
}

} // namespace quorrel::display
