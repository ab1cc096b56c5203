// The transfer validator: currencies from the accounts, cross-currency amounts, fees, refusals.
#include "client/core/validators/validators.h"
#include "tests/core/validators/validator_test_support.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

using namespace quorrel::testing;

constexpr const char* kSettings = R"({"homeCurrency":"USD","foreignCurrency":"EUR"})";
// The two USD accounts form a pair that needs no conversion, and usd-bank with eur-bank forms a
// cross-currency pair. The asset account is there to be refused on either side.
constexpr const char* kAccounts = R"([{"id":"usd-bank","kind":"bank","currency":"USD"},
  {"id":"usd-card","kind":"card","currency":"USD"},
  {"id":"eur-bank","kind":"bank","currency":"EUR"},
  {"id":"house","kind":"asset","currency":"USD"}])";

// The parsed settings and accounts are owned by the returned validator, so it can be used as a
// temporary. Each call parses them again.
Validator transfers(const char* accounts = kAccounts) {
  return bind(validateTransfer, kSettings, accounts);
}

// The destination currency, toAmount and rate are stored only when the two currencies differ. The
// rate is kept as typed: 0.909 stays 0.909, although 100 / 110 has more digits. A fee without a
// currency takes the destination's, EUR for usd-bank to eur-bank, while a typed "usd" is
// upper-cased and kept.
TEST(ValidateTransfer, TakesCurrenciesFromTheAccountsThenTheDraft) {
  // The rows without accounts show the fallbacks. The source code gbp is not upper-cased, so it is
  // unknown and becomes the home currency USD, whereas " eur " as destination is trimmed and
  // becomes EUR. The destination XYZ is unknown, so the transfer counts as USD to USD: toAmount is
  // dropped and the fee is in USD. A fee of -1 is dropped without a refusal.
  const struct {
    const char* draft;
    const char* record;
    // Rows that leave this out use the shared accounts; those testing the draft's own codes pass
    // an empty list.
    const char* accounts = kAccounts;
  } cases[] = {
      // The source account's currency wins over the draft's; a fee of 0 is not recorded.
      {R"({"fee":0,"importKey":"","note":" pay card ","currency":"EUR","date":"2026-03-01",
          "amount":"1,000","toAccountId":"usd-card","fromAccountId":"usd-bank"})",
       R"({"date":"2026-03-01","fromAccountId":"usd-bank","toAccountId":"usd-card","amount":1000,)"
       R"("currency":"USD","note":"pay card"})"},
      {R"({"fromAccountId":"usd-bank","toAccountId":"eur-bank","date":"2026-03-01","amount":110,
          "toAmount":"100","rate":"0.909","fee":"2","importKey":"csv:1"})",
       R"({"date":"2026-03-01","fromAccountId":"usd-bank","toAccountId":"eur-bank","amount":110,)"
       R"("currency":"USD","toCurrency":"EUR","toAmount":100,"rate":0.909,"fee":2,)"
       R"("feeCurrency":"EUR","importKey":"csv:1"})"},
      {R"({"fromAccountId":"usd-bank","toAccountId":"eur-bank","date":"2026-03-01","amount":110,
          "toAmount":100,"rate":0.909,"fee":2,"feeCurrency":"usd"})",
       R"({"date":"2026-03-01","fromAccountId":"usd-bank","toAccountId":"eur-bank","amount":110,)"
       R"("currency":"USD","toCurrency":"EUR","toAmount":100,"rate":0.909,"fee":2,)"
       R"("feeCurrency":"USD"})"},
      // Without an account list: the draft's known codes, the destination upper-cased.
      {R"({"fromAccountId":"a","toAccountId":"b","date":"2026-03-01","amount":5,"currency":"GBP",
          "toCurrency":" eur ","toAmount":6,"rate":1.2,"fee":"-1"})",
       R"({"date":"2026-03-01","fromAccountId":"a","toAccountId":"b","amount":5,"currency":"GBP",)"
       R"("toCurrency":"EUR","toAmount":6,"rate":1.2})",
       "[]"},
      {R"({"fromAccountId":"a","toAccountId":"b","date":"2026-03-01","amount":5,"currency":"gbp",
          "toCurrency":"XYZ","toAmount":6,"fee":"1.5"})",
       R"({"date":"2026-03-01","fromAccountId":"a","toAccountId":"b","amount":5,"currency":"USD",)"
       R"("fee":1.5,"feeCurrency":"USD"})",
       "[]"},
  };
  // A new validator is built for each row because the account list can change from row to row.
  for (const auto& c : cases)
    EXPECT_EQ(cleanRecord(transfers(c.accounts), c.draft), c.record) << c.draft;
}

// Apart from the first draft, which lacks both accounts, each row has one fault. That first row is
// reported on fromAccountId, so the source is checked before the destination.
TEST(ValidateTransfer, RefusesWithMessageAndField) {
  // One message serves both missing accounts, so the field alone tells which one is absent.
  const char* pick = "Pick the account to move money from and the one to move it to.";
  const char* tooLarge = "That amount looks too large — double-check it.";
  const char* asset =
      "A manual asset holds a value, not a balance — it can’t send or receive transfers.";
  // The date 2026-06-31 is well formed but June has 30 days. For the cross-currency pair, toAmount
  // and rate are both required: amounts of 5 and 4 do not lead to a derived rate, unlike the
  // foreign side of a transaction. The same upper limit guards amount, toAmount and fee, so an
  // oversized fee is refused where a negative one is merely dropped.
  expectRefusals(
      transfers(),
      {
          {R"({"date":"2026-03-01","amount":5})", pick, "fromAccountId"},
          {R"({"fromAccountId":"usd-bank","date":"2026-03-01","amount":5})", pick, "toAccountId"},
          {R"({"toAccountId":"usd-bank","date":"2026-03-01","amount":5})", pick, "fromAccountId"},
          {R"({"fromAccountId":"usd-bank","toAccountId":"usd-bank","date":"2026-03-01","amount":5})",
           "The two accounts must be different.", "toAccountId"},
          {R"({"fromAccountId":"usd-bank","toAccountId":"usd-card","date":"2026-06-31","amount":5})",
           "A valid date (YYYY-MM-DD) is required.", "date"},
          {R"({"fromAccountId":"usd-bank","toAccountId":"usd-card","date":"2026-03-01","amount":"x"})",
           "The transfer amount must be a positive number.", "amount"},
          {R"({"fromAccountId":"usd-bank","toAccountId":"usd-card","date":"2026-03-01","amount":2e12})",
           tooLarge, "amount"},
          {R"({"fromAccountId":"house","toAccountId":"usd-bank","date":"2026-03-01","amount":5})",
           asset, "fromAccountId"},
          {R"({"fromAccountId":"usd-bank","toAccountId":"house","date":"2026-03-01","amount":5})",
           asset, "toAccountId"},
          {R"({"fromAccountId":"usd-bank","toAccountId":"eur-bank","date":"2026-03-01","amount":5,"rate":1})",
           "Enter the amount received on the destination side.", "toAmount"},
          {R"({"fromAccountId":"usd-bank","toAccountId":"eur-bank","date":"2026-03-01","amount":5,
              "toAmount":2e12,"rate":1})",
           tooLarge, "toAmount"},
          {R"({"fromAccountId":"usd-bank","toAccountId":"eur-bank","date":"2026-03-01","amount":5,"toAmount":4})",
           "Enter the exchange rate observed on this transfer.", "rate"},
          {R"({"fromAccountId":"usd-bank","toAccountId":"usd-card","date":"2026-03-01","amount":5,"fee":2e12})",
           tooLarge, "fee"},
      });
}

} // namespace
} // namespace quorrel
