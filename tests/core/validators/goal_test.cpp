// The goal and goal-contribution validators.
#include "client/core/validators/validators.h"
#include "tests/core/validators/validator_test_support.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

using namespace quorrel::testing;

// Checks savings goals, pay-down goals and contributions to a goal by comparing the built record,
// or the refusal, with expected text. goals() binds both the settings and the accounts, since a
// goal may point at an account, while contributions are bound to the settings alone. The home
// currency is GBP here, so a GBP in a record whose draft names no currency shows that the settings
// were used.
constexpr const char* kSettings = R"({"homeCurrency":"GBP"})";
// The savings account has no active member and is still accepted below, so a missing flag counts
// as active and only an explicit false, as on "old-card", closes an account.
constexpr const char* kAccounts = R"([{"id":"savings","kind":"savings","currency":"GBP"},
  {"id":"card","kind":"card","currency":"GBP","active":true},
  {"id":"loan","kind":"loan","currency":"GBP","active":true},
  {"id":"old-card","kind":"card","currency":"GBP","active":false}])";

// Goal cases share this binding; a fresh validator is returned on each call.
Validator goals() {
  return bind(validateGoal, kSettings, kAccounts);
}

// The kind is written only for a pay-down goal; "savings" is the default and leaves no member in
// the record. An empty target date counts as not given, whereas a malformed one is refused in the
// next test.
TEST(ValidateGoal, BuildsSavingsAndPayDownGoals) {
  const struct {
    const char* draft;
    const char* record;
  } cases[] = {
      {R"({"accountPortion":"2,500","accountId":"savings","note":" rainy day ","targetDate":"2027-01-31",
          "currency":"EUR","target":"10,000","name":" Emergency fund ","kind":"savings"})",
       R"({"name":"Emergency fund","target":10000,"currency":"EUR","active":true,)"
       R"("targetDate":"2027-01-31","note":"rainy day","accountId":"savings","accountPortion":2500})"},
      {R"({"name":"Clear the card","target":1200,"kind":"payDown","accountId":"card"})",
       R"({"name":"Clear the card","target":1200,"currency":"GBP","active":true,"kind":"payDown",)"
       R"("accountId":"card"})"},
      // The earmarked amount is kept only with an account.
      {R"({"name":"Car","target":9000,"accountPortion":100,"targetDate":""})",
       R"({"name":"Car","target":9000,"currency":"GBP","active":true})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cleanRecord(goals(), c.draft), c.record) << c.draft;
}

// "old-card" is of a fitting kind but inactive, so it is reported as not existing, while "savings"
// exists and fails on its kind. An oversized target has its own message, but an earmarked amount
// of 2e12 shares the one used for "0". 2027 is not a leap year, so 29 February is not a date.
TEST(ValidateGoal, RefusesWithMessageAndField) {
  expectRefusals(
      goals(),
      {
          {R"({"target":100})", "A name is required.", "name"},
          {R"({"name":"Trip","target":"abc"})", "The target must be a positive number.", "target"},
          {R"({"name":"Trip","target":1e13})", "That amount looks too large — double-check it.",
           "target"},
          {R"({"name":"Trip","target":100,"targetDate":"2027-02-29"})",
           "A valid target date (YYYY-MM-DD) is required.", "targetDate"},
          {R"({"name":"Debt","target":100,"kind":"payDown"})",
           "A pay-down goal needs the card or loan it tracks.", "accountId"},
          {R"({"name":"Trip","target":100,"accountId":"gone"})", "That account does not exist.",
           "accountId"},
          {R"({"name":"Debt","target":100,"kind":"payDown","accountId":"old-card"})",
           "That account does not exist.", "accountId"},
          {R"({"name":"Debt","target":100,"kind":"payDown","accountId":"savings"})",
           "A pay-down goal tracks a card or loan.", "accountId"},
          {R"({"name":"Trip","target":100,"accountId":"savings","accountPortion":"0"})",
           "The earmarked amount must be a positive number.", "accountPortion"},
          {R"({"name":"Trip","target":100,"accountId":"savings","accountPortion":2e12})",
           "The earmarked amount must be a positive number.", "accountPortion"},
      });
}

TEST(ValidateContribution, BuildsDepositsAndWithdrawals) {
  // No list of goals is passed in, so "g1" is accepted as it stands and only a missing goal id is
  // refused.
  const Validator contributions = bind(validateContribution, kSettings);
  EXPECT_EQ(
      cleanRecord(contributions, R"({"note":" payday ","currency":"JPY","amount":"1,500",
        "date":"2026-03-01","goalId":"g1"})"),
      R"({"goalId":"g1","date":"2026-03-01","amount":1500,"currency":"JPY","note":"payday"})");
  // A withdrawal is a negative amount, and the sign must survive into the record.
  EXPECT_EQ(cleanRecord(contributions, R"({"goalId":"g1","date":"2026-03-01","amount":-20})"),
            R"({"goalId":"g1","date":"2026-03-01","amount":-20,"currency":"GBP"})");
  // The size limit applies to the magnitude, so -2e12 is too large even though it is below zero.
  // The texts "0" and "ten" share one message, and April has no 31st day.
  expectRefusals(contributions,
                 {
                     {R"({"date":"2026-03-01","amount":5})", "A goal is required.", "goalId"},
                     {R"({"goalId":"g1","date":"2026-04-31","amount":5})",
                      "A valid date (YYYY-MM-DD) is required.", "date"},
                     {R"({"goalId":"g1","date":"2026-03-01","amount":"0"})",
                      "The contribution amount must be a non-zero number.", "amount"},
                     {R"({"goalId":"g1","date":"2026-03-01","amount":"ten"})",
                      "The contribution amount must be a non-zero number.", "amount"},
                     {R"({"goalId":"g1","date":"2026-03-01","amount":-2e12})",
                      "That amount looks too large — double-check it.", "amount"},
                 });
}

} // namespace
} // namespace quorrel
