// The account validator: every kind with its own details, currencies and every refusal.
#include "client/core/clock.h"
#include "client/core/validators/validators.h"
#include "tests/core/validators/validator_test_support.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

using namespace quorrel::testing;

// Feeds account drafts to validateAccount and compares the outcome with either the cleaned record
// or the refusal, which pairs a message with the field at fault. The validator is bound beforehand
// to the currency settings and to the accounts a draft may refer to. Records are compared as JSON
// text, so member order, number form and the absence of a member all count. A pinned clock settles
// which loan start dates are acceptable.
constexpr const char* kUsdOnly = R"({"homeCurrency":"USD","foreignCurrency":null})";
constexpr const char* kUsdWithEur = R"({"homeCurrency":"USD","foreignCurrency":"EUR"})";
// Only "house" can back a loan: "sold-car" is an asset but inactive, and "bank" is active but no
// asset. Each of the two thus tests one condition on its own.
constexpr const char* kAccounts = R"([{"id":"house","kind":"asset","currency":"USD","active":true},
  {"id":"sold-car","kind":"asset","currency":"USD","active":false},
  {"id":"bank","kind":"bank","currency":"USD","active":true}])";

// Today is 2026-03-10 on the device.
class ValidateAccount : public ::testing::Test {
protected:
  // This moment is already 04:30 on 2026-03-11 in UTC. A validator that took the UTC day for today
  // would move the limit for loan dates by one day, and the test of those dates would notice.
  PinnedClock clock_ = *pinnedClockFromText("2026-03-10T23:30:00-05:00");
  // Declared after clock_ because it is built from it, and destroyed first so that the pinned
  // clock is never used once it is gone.
  ScopedClock pinned_{clock_};
  Validator accounts_ = bind(validateAccount, kUsdWithEur, kAccounts);
};

TEST_F(ValidateAccount, BuildsEachKindWithOnlyItsOwnDetails) {
  // Details that belong to another kind are dropped without a refusal, such as the APR of a bank
  // account or the statement day of a loan. Text amounts are parsed, so "1,234.50" becomes 1234.5.
  // Debts are entered as positive numbers and stored negative: a card's "250" becomes -250, while
  // "0" stays 0. A cash account is named after its currency whatever the draft says. An APR or
  // growth rate of 0, an empty credit limit, an unknown asset class and the text "true" in place
  // of a boolean leave no member behind.
  const struct {
    const char* draft;
    const char* record;
  } cases[] = {
      {R"({"apr":0.2,"creditLimit":500,"institutionName":" Ally ","note":"joint","currency":"EUR",
          "openingBalance":"1,234.50","name":" Checking ","kind":"bank"})",
       R"({"name":"Checking","kind":"bank","openingBalance":1234.5,"currency":"EUR","active":true,)"
       R"("note":"joint","institutionName":"Ally"})"},
      {R"({"kind":"cash","name":"Wallet","openingBalance":0,"currency":"EUR","institutionName":"x"})",
       R"({"name":"EUR - Cash","kind":"cash","openingBalance":0,"currency":"EUR","active":true})"},
      {R"({"kind":"card","name":"Visa","openingBalance":"250","apr":"0.1999","creditLimit":"5,000",
          "statementDay":"12","termMonths":12,"active":false})",
       R"({"name":"Visa","kind":"card","openingBalance":-250,"currency":"USD","active":false,)"
       R"("apr":0.1999,"creditLimit":5000,"statementDay":12})"},
      {R"({"kind":"card","name":"Spare","openingBalance":"0","apr":0,"creditLimit":""})",
       R"({"name":"Spare","kind":"card","openingBalance":0,"currency":"USD","active":true})"},
      {R"({"kind":"loan","name":"Car loan","openingBalance":9000,"apr":0.05,"termMonths":60,
          "originatedOn":"2026-03-11","minimumPayment":"300","linkedAssetId":"house","statementDay":3})",
       R"({"name":"Car loan","kind":"loan","openingBalance":-9000,"currency":"USD","active":true,)"
       R"("apr":0.05,"termMonths":60,"originatedOn":"2026-03-11","minimumPayment":300,)"
       R"("linkedAssetId":"house"})"},
      {R"({"kind":"asset","name":"House","openingBalance":300000,"assetClass":"property",
          "growthRate":"-0.02","excludeFromProjection":true,"institutionName":"Deeds office"})",
       R"({"name":"House","kind":"asset","openingBalance":300000,"currency":"USD","active":true,)"
       R"("institutionName":"Deeds office","assetClass":"property","growthRate":-0.02,)"
       R"("excludeFromProjection":true})"},
      {R"({"kind":"asset","name":"Ring","openingBalance":900,"assetClass":"jewel","growthRate":0,
          "excludeFromProjection":"true"})",
       R"({"name":"Ring","kind":"asset","openingBalance":900,"currency":"USD","active":true})"},
      {R"({"kind":"brokerage","name":"Vanguard","openingBalance":50,"investmentValue":"12,000"})",
       R"({"name":"Vanguard","kind":"brokerage","openingBalance":50,"currency":"USD",)"
       R"("active":true,"investmentValue":12000})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cleanRecord(accounts_, c.draft), c.record) << c.draft;
}

TEST_F(ValidateAccount, AThirdCurrencyIsRefusedOnlyWhenTwoAreAlreadyTracked) {
  const char* pounds = R"({"kind":"bank","name":"UK","openingBalance":1,"currency":"GBP"})";
  // USD and EUR come from the bound settings. The bound accounts are all in USD, so the second
  // tracked currency isn't derived from them.
  EXPECT_EQ(refusal(accounts_, pounds),
            (Refusal{"You already track USD and EUR. To use GBP, change your foreign currency in "
                     "Settings first.",
                     "currency"}));
  // Without a foreign currency the new one is fine (storing it makes it the foreign one).
  EXPECT_EQ(cleanRecord(bind(validateAccount, kUsdOnly, "[]"), pounds),
            R"({"name":"UK","kind":"bank","openingBalance":1,"currency":"GBP","active":true})");
  // A cash account is never refused for its currency; an unknown code means home.
  EXPECT_EQ(
      cleanRecord(accounts_, R"({"kind":"cash","openingBalance":1,"currency":"GBP"})"),
      R"({"name":"GBP - Cash","kind":"cash","openingBalance":1,"currency":"GBP","active":true})");
  // The fallback is silent: the draft is accepted and the record holds USD, with no refusal for
  // the code.
  EXPECT_EQ(
      cleanRecord(accounts_, R"({"kind":"bank","name":"X","openingBalance":1,"currency":"ZZZ"})"),
      R"({"name":"X","kind":"bank","openingBalance":1,"currency":"USD","active":true})");
}

TEST_F(ValidateAccount, ALoanMayStartTomorrowButNoLater) {
  // The text stops inside the quoted date, so each use below appends a date and closes both the
  // string and the object.
  const char* head = R"({"kind":"loan","name":"Mortgage","openingBalance":1000,"originatedOn":")";
  // Today is the 10th on the pinned clock, so the 11th is the last day accepted and the 12th the
  // first one refused. Only acceptance matters here, not the content of the record.
  EXPECT_NE(cleanRecord(accounts_, std::string(head) + "2026-03-11\"}"), "");
  EXPECT_EQ(refusal(accounts_, std::string(head) + "2026-03-12\"}"),
            (Refusal{"The loan start date can’t be in the future.", "originatedOn"}));
}

TEST_F(ValidateAccount, RefusesWithMessageAndField) {
  // Shared by the opening balance, the investment value, the credit limit and the monthly payment,
  // each tried with 2e12.
  const char* tooLarge = "That amount looks too large — double-check it.";
  // Each draft has a single fault, so the expected field shows which rule refused it. Rates are
  // fractions: an APR of 2.5 means 250 percent and a growth rate of 1.5 means 150. A missing
  // balance and an empty one count as the same omission, while "lots" and -5 are treated as wrong
  // values. A credit limit of 0 is refused although an empty one is merely dropped. Days and
  // months must be whole numbers, so 12.5 and 1.5 fail even though they lie within the range.
  // 2026-02-30 has the right form but is no real day.
  expectRefusals(
      accounts_,
      {
          {R"({"kind":"wallet","name":"X","openingBalance":1})", "Choose an account kind.", "kind"},
          {R"({"kind":"bank","name":" ","openingBalance":1})", "A name is required.", "name"},
          {R"({"kind":"bank","name":"X"})", "Enter a starting balance (0 is fine).",
           "openingBalance"},
          {R"({"kind":"bank","name":"X","openingBalance":""})",
           "Enter a starting balance (0 is fine).", "openingBalance"},
          {R"({"kind":"card","name":"X","openingBalance":-5})",
           "The opening balance must be zero or a positive number.", "openingBalance"},
          {R"({"kind":"bank","name":"X","openingBalance":"lots"})",
           "The opening balance must be zero or a positive number.", "openingBalance"},
          {R"({"kind":"bank","name":"X","openingBalance":2e12})", tooLarge, "openingBalance"},
          {R"({"kind":"brokerage","name":"X","openingBalance":0,"investmentValue":-1})",
           "Investments value must be zero or a positive number.", "investmentValue"},
          {R"({"kind":"brokerage","name":"X","openingBalance":0,"investmentValue":2e12})", tooLarge,
           "investmentValue"},
          {R"({"kind":"asset","name":"X","openingBalance":0,"growthRate":1.5})",
           "The yearly change must be between −100 and 100 percent.", "growthRate"},
          {R"({"kind":"card","name":"X","openingBalance":0,"apr":2.5})",
           "The APR must be between 0 and 200 percent.", "apr"},
          {R"({"kind":"loan","name":"X","openingBalance":0,"apr":"-0.1"})",
           "The APR must be between 0 and 200 percent.", "apr"},
          {R"({"kind":"card","name":"X","openingBalance":0,"creditLimit":0})",
           "The credit limit must be a positive amount.", "creditLimit"},
          {R"({"kind":"card","name":"X","openingBalance":0,"creditLimit":2e12})", tooLarge,
           "creditLimit"},
          {R"({"kind":"card","name":"X","openingBalance":0,"statementDay":"12.5"})",
           "The statement day must be between 1 and 31.", "statementDay"},
          {R"({"kind":"card","name":"X","openingBalance":0,"statementDay":0})",
           "The statement day must be between 1 and 31.", "statementDay"},
          {R"({"kind":"loan","name":"X","openingBalance":0,"termMonths":1201})",
           "The term must be a whole number of months (1–1200).", "termMonths"},
          {R"({"kind":"loan","name":"X","openingBalance":0,"termMonths":1.5})",
           "The term must be a whole number of months (1–1200).", "termMonths"},
          {R"({"kind":"loan","name":"X","openingBalance":0,"originatedOn":"2026-02-30"})",
           "A valid date (YYYY-MM-DD) is required.", "originatedOn"},
          {R"({"kind":"loan","name":"X","openingBalance":0,"minimumPayment":"0"})",
           "The monthly payment must be a positive amount.", "minimumPayment"},
          {R"({"kind":"loan","name":"X","openingBalance":0,"minimumPayment":2e12})", tooLarge,
           "minimumPayment"},
          {R"({"kind":"loan","name":"X","openingBalance":0,"linkedAssetId":"bank"})",
           "A loan can only back one of your asset accounts.", "linkedAssetId"},
          {R"({"kind":"loan","name":"X","openingBalance":0,"linkedAssetId":"sold-car"})",
           "A loan can only back one of your asset accounts.", "linkedAssetId"},
          {R"({"kind":"loan","name":"X","openingBalance":0,"linkedAssetId":"gone"})",
           "A loan can only back one of your asset accounts.", "linkedAssetId"},
      });
}

} // namespace
} // namespace quorrel
