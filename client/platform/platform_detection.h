// Which program the client runs in: the desktop shell, the phone shell or a plain browser.
#pragma once

#include <string>
#include <string_view>

namespace quorrel::platform {

// What the hosting program tells the client about itself at start.
struct PlatformFacts {
  // The desktop shell's bridge is there.
  bool desktopShell = false;
  // The phone shell's object is there, and whether it says it runs natively.
  bool phoneShellPresent = false;
  bool phoneShellNative = false;
  // The phone shell's platform: "ios", "android" or "web".
  std::string phonePlatform;
  // The browser's own values.
  std::string userAgent;
  std::string platform;
  int maxTouchPoints = 0;
};

bool isDesktopShell(const PlatformFacts& facts);
bool isPhoneShell(const PlatformFacts& facts);
bool isNativeShell(const PlatformFacts& facts);
bool isPlainBrowser(const PlatformFacts& facts);
// "phone", "computer" or "browser".
std::string_view deviceKind(const PlatformFacts& facts);
// An iPhone, iPad or iPod by its user agent, or an iPad that reports itself as a Mac
// ("MacIntel" with more than one touch point).
bool isIosUserAgent(std::string_view userAgent, std::string_view platform = "",
                    int maxTouchPoints = 0);
bool isIosDevice(const PlatformFacts& facts);
// A household kept only on this device needs a native shell to keep it.
bool offlineModeAvailable(const PlatformFacts& facts);

} // namespace quorrel::platform
