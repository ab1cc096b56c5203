// Which program the client runs in, from the facts its host gives.
#include "client/platform/platform_detection.h"

#include <gtest/gtest.h>

namespace {

using namespace quorrel::platform;

// Checks how the client classifies its host, first from a set of facts about the shell and then
// from browser details. The first test feeds four hosts to the same queries; a phone shell that is
// present but not native must count as a plain browser. The second runs a table of user agents
// through the iOS check.
TEST(PlatformDetection, TellsTheShellsFromAPlainBrowser) {
  const PlatformFacts desktop{.desktopShell = true};
  const PlatformFacts phone{
      .phoneShellPresent = true, .phoneShellNative = true, .phonePlatform = "ios"};
  const PlatformFacts phoneWebBuild{.phoneShellPresent = true, .phoneShellNative = false};
  const PlatformFacts browser{};
  EXPECT_EQ(deviceKind(desktop), "computer");
  EXPECT_EQ(deviceKind(phone), "phone");
  EXPECT_EQ(deviceKind(phoneWebBuild), "browser");
  EXPECT_EQ(deviceKind(browser), "browser");
  EXPECT_TRUE(offlineModeAvailable(desktop));
  EXPECT_TRUE(offlineModeAvailable(phone));
  EXPECT_FALSE(offlineModeAvailable(browser));
  EXPECT_TRUE(isPlainBrowser(phoneWebBuild));
  EXPECT_TRUE(isIosDevice(phone));
  EXPECT_FALSE(isIosDevice(desktop));
}

// An iPad can send a Mac's user agent, so touch points decide: "MacIntel" with 5 is iOS, with 1 or
// 0 it is not. The lower-case "ipad-like" on Android must not match either.
TEST(PlatformDetection, RecognisesIosByItsUserAgentOrAnIpadPosingAsAMac) {
  const struct {
    const char* userAgent;
    const char* platform;
    int touchPoints;
    bool ios;
  } cases[] = {
      {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", "", 0, true},
      {"Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X)", "", 0, true},
      {"Mozilla/5.0 (iPod touch; CPU iPhone OS 12_0 like Mac OS X)", "", 0, true},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", "MacIntel", 5, true},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", "MacIntel", 1, false},
      {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)", "MacIntel", 0, false},
      {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15", "Linux x86_64", 0, false},
      {"Mozilla/5.0 (Linux; Android 14) ipad-like", "", 0, false},
  };
  // The printed user agent and platform tell which row failed, though the three Mac rows print
  // alike.
  for (const auto& item : cases)
    EXPECT_EQ(isIosUserAgent(item.userAgent, item.platform, item.touchPoints), item.ios)
        << item.userAgent << " " << item.platform;
}

} // namespace
