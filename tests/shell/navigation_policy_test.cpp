// Where links and navigations may go.
#include "shell/navigation_policy.h"

#include <gtest/gtest.h>

namespace {

using quorrel::shell::chooseNavigation;
using quorrel::shell::Initiator;
using quorrel::shell::mayOpenWithSystem;
using quorrel::shell::NavigationChoice;
using quorrel::shell::NavigationTarget;

// Checks two decisions about addresses: what to do with a navigation, and whether an address may
// be handed to the system at all. chooseNavigation weighs the address together with the target
// window and whether a person or a script started it, and answers load, open with the system or
// refuse. mayOpenWithSystem looks at the address alone, so its lists concentrate on schemes and
// malformed forms.
TEST(NavigationPolicy, PagesStayInTheAppAndFollowedLinksLeaveForTheSystem) {
  // Pairs of rows change one input at a time. The bank's address opens with the system for a
  // person but is refused for a script, and the app's own page loads in this window but is refused
  // in a new one.
  const struct {
    const char* uri;
    NavigationTarget target;
    Initiator initiator;
    NavigationChoice choice;
  } cases[] = {
      {"quorrel://app/", NavigationTarget::ThisWindow, Initiator::Script, NavigationChoice::Load},
      {"quorrel://app/budgets?month=2026-12", NavigationTarget::ThisWindow, Initiator::Person,
       NavigationChoice::Load},
      {"quorrel://app/", NavigationTarget::NewWindow, Initiator::Person, NavigationChoice::Refuse},
      {"quorrel://elsewhere/", NavigationTarget::ThisWindow, Initiator::Person,
       NavigationChoice::Refuse},
      {"https://bank.example/help", NavigationTarget::ThisWindow, Initiator::Person,
       NavigationChoice::OpenWithSystem},
      {"https://bank.example/help", NavigationTarget::NewWindow, Initiator::Person,
       NavigationChoice::OpenWithSystem},
      {"mailto:help@quorrel.example", NavigationTarget::ThisWindow, Initiator::Person,
       NavigationChoice::OpenWithSystem},
      {"https://bank.example/", NavigationTarget::ThisWindow, Initiator::Script,
       NavigationChoice::Refuse},
      {"file:///etc/passwd", NavigationTarget::ThisWindow, Initiator::Person,
       NavigationChoice::Refuse},
      {"about:blank", NavigationTarget::ThisWindow, Initiator::Script, NavigationChoice::Refuse},
      {"data:text/html,<p>x</p>", NavigationTarget::ThisWindow, Initiator::Person,
       NavigationChoice::Refuse},
  };
  for (const auto& item : cases)
    EXPECT_EQ(chooseNavigation(item.uri, item.target, item.initiator), item.choice) << item.uri;
}

TEST(NavigationPolicy, OnlyWebMailAndPhoneLinksGoToTheSystem) {
  // The scheme may be in any letter case, and a user name or port beside the host is accepted.
  for (const char* uri : {"http://example.com", "HTTPS://example.com/a?b#c", "mailto:a@b.example",
                          "tel:+15551234567", "https://user@example.com:8443/"})
    EXPECT_TRUE(mayOpenWithSystem(uri)) << uri;
  for (const char* uri :
       {"file:///home", "javascript:alert(1)", "quorrel://app/", "ftp://example.com", "https:///x",
        "https://:80/", "https:example.com", "mailto:", "smb://server/share", "x-scheme:run",
        "https://example.com/a b", "https://example.com/\n", "", "steam://run/1"})
    EXPECT_FALSE(mayOpenWithSystem(uri)) << uri;
}

} // namespace
