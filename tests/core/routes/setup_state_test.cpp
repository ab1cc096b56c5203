// The set-up state: the chosen edition in local storage, and progress in the person's settings.
#include "client/core/routes/setup_state.h"
#include "household_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::routes {
namespace {

class SetupStateTest : public testing::HouseholdTest {
protected:
  // The body runs after state_ has been constructed, so state_ has to pick up this fill from
  // household_ when it is asked, not at construction.
  SetupStateTest() { store("{}"); }
  SetupState state_{storage_->localStorage(), household_, *writer_};
};

TEST_F(SetupStateTest, SavesOnlyProgressStepsAndOnlyWhenTheyChange) {
  EXPECT_FALSE(state_.started());
  // A step that is not saved as progress returns false without attempting a write, so false does
  // not always mean that storage failed.
  EXPECT_FALSE(state_.setStep("start"));
  EXPECT_FALSE(state_.setStep("theme"));
  EXPECT_TRUE(writer_->patches.empty());

  EXPECT_TRUE(state_.setStep("currency"));
  // Repeating the current step succeeds without a write, which is why two patches are expected
  // after three calls.
  EXPECT_TRUE(state_.setStep("currency"));
  EXPECT_TRUE(state_.setStep("encryption"));
  EXPECT_EQ(writer_->patches, (std::vector<std::string>{R"({"setupStep":"currency"})",
                                                        R"({"setupStep":"encryption"})"}));
  EXPECT_EQ(setting("setupStep"), R"("encryption")");
  EXPECT_TRUE(state_.started());
  EXPECT_EQ(state_.step(), "encryption");
}

TEST_F(SetupStateTest, MarkCompleteWritesAgainOnlyAfterAFailure) {
  state_.setStep("accounts");
  writer_->failing = true;
  // A refused write leaves the household as it was: not complete, and still started at the
  // accounts step. This lets the person try again.
  EXPECT_FALSE(state_.markComplete());
  EXPECT_FALSE(state_.complete());
  EXPECT_TRUE(state_.started());

  writer_->failing = false;
  EXPECT_TRUE(state_.markComplete());
  // Already complete, so it reports success without writing.
  EXPECT_TRUE(state_.markComplete());
  EXPECT_EQ(writer_->patches.size(), 3u); // the step, the failed write and the one that stored
  EXPECT_EQ(writer_->patches.back(), R"({"setupComplete":true,"themeChosen":true})");
  EXPECT_EQ(setting("setupComplete"), "true");
  EXPECT_EQ(setting("themeChosen"), "true");
  EXPECT_TRUE(state_.complete());
  EXPECT_FALSE(state_.started());
  // The completion patch does not mention setupStep, yet a complete household reports no step and
  // no longer counts as started.
  EXPECT_EQ(state_.step(), std::nullopt);
}

TEST_F(SetupStateTest, TheEditionLivesInLocalStorage) {
  EXPECT_EQ(state_.mode(), storage::ChosenEdition::None);
  state_.setMode(storage::ChosenEdition::Cloud);
  EXPECT_EQ(storage_->localStorage().get(storage::kOnboardingModeKey), "cloud");

  // Writing the key directly goes past state_, which keeps the edition it last read or set until
  // refresh reads storage again.
  storage_->localStorage().set(storage::kOnboardingModeKey, "local");
  EXPECT_EQ(state_.mode(), storage::ChosenEdition::Cloud); // until refreshed
  state_.refresh();
  EXPECT_EQ(state_.mode(), storage::ChosenEdition::Local);

  // A stored value that is not a known edition reads as None, the same as a missing key.
  storage_->localStorage().set(storage::kOnboardingModeKey, "browser");
  state_.refresh();
  EXPECT_EQ(state_.mode(), storage::ChosenEdition::None);

  state_.setMode(storage::ChosenEdition::Local);
  state_.reset();
  EXPECT_EQ(state_.mode(), storage::ChosenEdition::None);
  // Reset removes the key itself, so a later refresh finds nothing to restore.
  EXPECT_EQ(storage_->localStorage().get(storage::kOnboardingModeKey), std::nullopt);
}

} // namespace
} // namespace quorrel::routes
