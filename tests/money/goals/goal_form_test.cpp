// The goal and contribution forms: the checks in their order with their messages, and the drafts
// they send.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/money/goals/goal_form.h"

#include <gtest/gtest.h>

namespace quorrel::goals {
namespace {

// Submits goal and contribution forms and checks either the message under the refused field or the
// draft. The tests hand typed text with the settings, accounts and owed amount to submitGoal, or a
// direction and an amount to submitContribution, and look at ok() before they read the errors or
// the draft. The two documents here are constant and shared by the tests.
const json::Document kSettings = json::parse(R"({"homeCurrency":"USD"})");
const json::Document kAccounts = json::parse(R"([
  {"id":"bank","name":"Everyday","kind":"bank","openingBalance":5000,"currency":"USD","active":true},
  {"id":"card","name":"Visa","kind":"card","openingBalance":-500,"currency":"USD","active":true}])");

TEST(GoalForm, RefusalsNameTheirField) {
  struct Case {
    const char* name;
    GoalInput input;
    double owed;
    const char* field;
    const char* message;
  };
  // The inputs are filled by position: the third is the name, the fourth the target, the seventh
  // the account and the eighth the earmark. An owed amount of 0.004 is less than a cent and counts
  // as nothing, and a target of 0 is refused because it is not positive.
  const Case cases[] = {
      {"blank name", {"", false, "  ", "100"}, 0, "name", "A name is required."},
      {"pay down without account",
       {"", true, "Visa"},
       0,
       "accountId",
       "Pick the card or loan to pay down."},
      {"owes nothing",
       {"", true, "Visa", "", "", "", "card"},
       0.004,
       "accountId",
       "Nothing is owed on that account right now."},
      {"no target", {"", false, "Trip", "0"}, 0, "target", "The target must be a positive number."},
      {"bad earmark",
       {"", false, "Trip", "100", "", "", "bank", "-5"},
       0,
       "accountPortion",
       "The earmarked amount must be a positive number."},
  };
  for (const Case& c : cases) {
    const GoalSubmission submission =
        submitGoal(c.input, {kSettings, kAccounts, nullptr, c.owed}, "en-US");
    ASSERT_FALSE(submission.ok()) << c.name;
    ASSERT_TRUE(submission.errors.of(c.field)) << c.name;
    EXPECT_EQ(*submission.errors.of(c.field), c.message) << c.name;
    EXPECT_EQ(submission.errors.general(), "Required Fields Need Input") << c.name;
  }
}

TEST(GoalForm, DraftsOfBothKinds) {
  // The name and the note lose their outer spaces, and 1,200.50 is read the en-US way as 1200.5.
  const GoalSubmission save =
      submitGoal({"", false, " Trip ", "1,200.50", "2027-06-01", " Sun ", "bank", "2000"},
                 {kSettings, kAccounts, nullptr, 0}, "en-US");
  ASSERT_TRUE(save.ok());
  EXPECT_EQ(
      json::stringify(save.draft),
      R"({"name":"Trip","target":1200.5,"currency":"USD","active":true,"targetDate":"2027-06-01","note":"Sun","accountId":"bank","accountPortion":2000})");
  // For a pay-down goal the target is what is owed, 500.004 rounded to 500. The typed 999 and the
  // date do not reach the draft.
  const GoalSubmission payDown = submitGoal({"", true, "Clear it", "999", "2027-01-01", "", "card"},
                                            {kSettings, kAccounts, nullptr, 500.004}, "en-US");
  ASSERT_TRUE(payDown.ok());
  EXPECT_EQ(
      json::stringify(payDown.draft),
      R"({"name":"Clear it","kind":"payDown","target":500,"currency":"USD","active":true,"accountId":"card"})");
}

TEST(ContributionForm, WithdrawalsAreStoredNegative) {
  // The form takes 300 without a sign; the direction makes it -300.
  const GoalSubmission withdrawal = submitContribution(
      {"g", ContributionDirection::Withdraw, "300", "2026-12-10", ""}, "USD", kSettings, "en-US");
  ASSERT_TRUE(withdrawal.ok());
  EXPECT_EQ(json::numberMember(withdrawal.draft, "amount"), -300);
  const GoalSubmission empty = submitContribution(
      {"g", ContributionDirection::Deposit, "", "2026-12-10", ""}, "USD", kSettings, "en-US");
  EXPECT_FALSE(empty.ok());
  EXPECT_EQ(empty.errors.general(), "Required Fields Need Input");
}

} // namespace
} // namespace quorrel::goals
