// The wizard's offline account steps and its finish, on a real data directory.
#include "client/core/routes/setup_state.h"
#include "client/core/storage/offline_accounts.h"
#include "client/security/setup/offline_account_steps.h"
#include "client/security/setup/setup_messages.h"
#include "client/security/setup/wizard_finish.h"
#include "client/security/setup/wizard_route.h"
#include "client/security/setup/wizard_texts.h"
#include "household_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::setup {
namespace {

// Runs the account steps and the wizard's finish against real storage and checks the outcome of
// each: an error text, or the next route. The constructor prepares the account store before each
// test body, on storage the base fixture has already built. Steps change that storage, so the
// order of calls within a test matters: a refusal often depends on what an earlier line stored or
// removed.
class OfflineAccountStepsTest : public routes::testing::HouseholdTest {
protected:
  OfflineAccountStepsTest() { accounts_.initOfflineAccounts(); }

  void storeIdentity() {
    storage_->objects().put("auth:identity",
                            json::parse(R"({"acctId":"acct-1","user":{"id":"u1"}})"));
  }

  storage::OfflineAccounts accounts_{*storage_};
};

TEST_F(OfflineAccountStepsTest, ADeviceKeepsOneOfflineAccount) {
  const StepOutcome blank = createOfflineAccountStep(accounts_, "   ");
  EXPECT_EQ(blank.error, "Pick a username first.");

  // The spaces are trimmed before saving, as the message below shows with "Sam". Trimming also
  // turns the blank name above into an empty one.
  const StepOutcome made = createOfflineAccountStep(accounts_, " Sam ");
  ASSERT_TRUE(made.ok()) << *made.error;
  EXPECT_EQ(made.next, "/welcome/personal");

  const std::string oneHousehold =
      "This device already has an offline account, \"Sam\". A device keeps one.";
  EXPECT_EQ(createOfflineAccountStep(accounts_, "Robin").error, oneHousehold);
  EXPECT_EQ(nameDeviceDataStep(accounts_, "Robin").error, oneHousehold);
  EXPECT_EQ(accounts_.offlineUsernameError("Robin"), oneHousehold);
  // The refused attempts must not leave a second account behind.
  EXPECT_EQ(accounts_.offlineAccountsState().accounts.size(), 1u);
  EXPECT_EQ(openOfflineAccountLabel("Sam"), "Open offline account \"Sam\"");
}

TEST_F(OfflineAccountStepsTest, NamingTheDataOnTheDeviceFinishesItsSetUp) {
  store(R"({"transactions":[{"id":"t1"}]})");
  // With data already stored, creating an account is refused, and the naming step has to be used
  // instead.
  EXPECT_EQ(createOfflineAccountStep(accounts_, "Sam").error,
            "Name the data already on this device first.");

  const StepOutcome named = nameDeviceDataStep(accounts_, "Sam");
  ASSERT_TRUE(named.ok()) << *named.error;
  // Naming goes straight to the start page, while creating an account leads to the personal step
  // first.
  EXPECT_EQ(named.next, "/");
  EXPECT_EQ(setting("setupComplete"), "true");
  EXPECT_EQ(storage_->documents().loadDB()["transactions"].Size(), 1u);
}

TEST_F(OfflineAccountStepsTest, OpeningIsRefusedWhileACloudSignInIsStored) {
  const std::string id = accounts_.createOfflineAccount("Sam").id;
  accounts_.signOutOfOfflineAccount();

  storeIdentity();
  EXPECT_EQ(openOfflineAccountStep(accounts_, id, false).error, kAnotherAccountSignedIn);
  // With the identity gone, the unknown id gets its own message, which shows that the sign-in
  // check no longer applies.
  storage_->objects().del("auth:identity");
  EXPECT_EQ(openOfflineAccountStep(accounts_, "no-such-id", false).error, kOfflineAccountNotOpened);

  const StepOutcome opened = openOfflineAccountStep(accounts_, id, false);
  ASSERT_TRUE(opened.ok()) << *opened.error;
  EXPECT_EQ(opened.next, "/welcome/personal");
  // The last argument picks the route: true leads to the start page, false to the personal step.
  EXPECT_EQ(openOfflineAccountStep(accounts_, id, true).next, "/");
}

TEST_F(OfflineAccountStepsTest, FinishingStaysOnAFailedSaveAndSucceedsOnTheNextTry) {
  routes::SetupState state(storage_->localStorage(), household_, *writer_);
  state.setStep("accounts");
  writer_->failing = true;
  const StepOutcome failed = finishWizard(state, storage_->localStorage(), /*signedIn=*/true);
  EXPECT_EQ(failed.error, kSetupNotSaved);
  // The prompt is marked as seen even though the save failed, so the protection step does not come
  // back before the retry.
  EXPECT_EQ(storage_->localStorage().get(kTierPromptSeenKey), "1");
  EXPECT_FALSE(protectionStepPending(true, storage_->localStorage()));

  writer_->failing = false;
  // Uses the same state object again, so a failed save must leave it fit for another try.
  const StepOutcome finished = finishWizard(state, storage_->localStorage(), true);
  ASSERT_TRUE(finished.ok());
  EXPECT_EQ(finished.next, "/");
  EXPECT_EQ(setting("setupComplete"), "true");
}

TEST(WizardTextsTest, StepsCarryTheirWords) {
  EXPECT_EQ(startStepTexts().existingUser.lines.front(), "Sign in with your Harlend account.");
  EXPECT_TRUE(newStepTexts().freeAccount.badge);
  EXPECT_EQ(modeStepTexts().offline.lines.size(), 3u);
  // The label ends in the single ellipsis character; three dots would not match.
  EXPECT_EQ(accountStepTexts().create.busyLabel, "Creating…");
  EXPECT_EQ(migrateStepTexts().save.busyLabel, "Saving…");
}

} // namespace
} // namespace quorrel::setup
