// Platform detection from the facts the host gave.
#include "client/platform/platform_detection.h"

namespace quorrel::platform {

// Sorts the host's facts into desktop shell, phone shell or browser. The native, browser,
// device-kind and offline answers are built from the desktop and phone tests, so a change to
// either test changes those too.
bool isDesktopShell(const PlatformFacts& facts) {
  return facts.desktopShell;
}

bool isPhoneShell(const PlatformFacts& facts) {
  return facts.phoneShellPresent && facts.phoneShellNative;
}

bool isNativeShell(const PlatformFacts& facts) {
  return isDesktopShell(facts) || isPhoneShell(facts);
}

bool isPlainBrowser(const PlatformFacts& facts) {
  return !isNativeShell(facts);
}

std::string_view deviceKind(const PlatformFacts& facts) {
  // The phone is tested first, so facts that claim both shells give "phone".
  if (isPhoneShell(facts)) return "phone";
  if (isDesktopShell(facts)) return "computer";
  return "browser";
}

bool isIosUserAgent(std::string_view userAgent, std::string_view platform, int maxTouchPoints) {
  for (std::string_view device : {"iPhone", "iPad", "iPod"})
    if (userAgent.find(device) != std::string_view::npos) return true;
  return platform == "MacIntel" && maxTouchPoints > 1;
}

bool isIosDevice(const PlatformFacts& facts) {
  // The phone shell's own word settles it; otherwise the browser's values decide.
  if (isPhoneShell(facts) && facts.phonePlatform == "ios") return true;
  return isIosUserAgent(facts.userAgent, facts.platform, facts.maxTouchPoints);
}

bool offlineModeAvailable(const PlatformFacts& facts) {
  return isNativeShell(facts);
}

} // namespace quorrel::platform
