// The edition of the running client.
#include "client/security/setup/edition_rule.h"

#include <gtest/gtest.h>

namespace quorrel::setup {
namespace {

using routes::Edition;
using storage::ChosenEdition;

// Checks, row by row, how the stored choice, a known user and a held identity decide the running
// edition. A held identity gives Cloud even when the choice is None or Local.
TEST(EditionRuleTest, CloudNeedsAUserOrAHeldIdentity) {
  struct Case {
    ChosenEdition mode;
    bool userKnown;
    bool identityHeld;
    Edition edition;
  };
  // Without a held identity, Cloud needs both the Cloud choice and a known user; rows two and five
  // each lack one.
  const Case cases[] = {
      {ChosenEdition::Cloud, true, false, Edition::Cloud},
      {ChosenEdition::Cloud, false, false, Edition::Local},
      {ChosenEdition::None, false, true, Edition::Cloud},
      {ChosenEdition::Local, true, true, Edition::Cloud},
      {ChosenEdition::Local, true, false, Edition::Local},
      {ChosenEdition::None, false, false, Edition::Local},
  };
  for (const Case& rule : cases)
    EXPECT_EQ(runningEdition(rule.mode, rule.userKnown, rule.identityHeld), rule.edition)
        << static_cast<int>(rule.mode) << rule.userKnown << rule.identityHeld;
}

} // namespace
} // namespace quorrel::setup
