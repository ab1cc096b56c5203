// The transfer form: its accounts, its draft across currencies with the fee's side, paying down
// a loan, and refusals under their fields.
#include "client/core/json_access.h"
#include "client/money/entry/transfer_input.h"
#include "tests/money/entry/entry_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::entry::testing {
namespace {

// Turns typed transfer forms into JSON drafts, rates or refusals and compares the results as text.
// The helper here fills a TransferInput with a fixed date and a padded note, so a case states just
// its accounts, amounts and fee. The tests pass it with their own fixture household to
// submitTransfer or transferRate, and errorsText flattens the refusals into one string. The last
// test goes the other way and looks at what newTransferInput prefills.
TransferInput transfer(std::string_view from, std::string_view to, std::string_view amount,
                       std::string_view toAmount = "", std::string_view fee = "",
                       FeeSide side = FeeSide::Destination) {
  TransferInput input;
  input.fromAccountId = std::string(from);
  input.toAccountId = std::string(to);
  input.amount = std::string(amount);
  input.toAmount = std::string(toAmount);
  input.fee = std::string(fee);
  input.feeSide = side;
  input.date = "2026-12-03";
  input.note = "  moved ";
  return input;
}

// Writes one line per refused field in the order fields() gives them, then the general message
// with no line break after it.
std::string errorsText(const FormErrors& errors) {
  std::string text;
  for (const auto& [field, message] : errors.fields())
    text += field + ": " + message + "\n";
  if (!errors.general().empty()) text += "general: " + errors.general();
  return text;
}

TEST(TransferDraft, DraftsAcrossCurrenciesWithTheFeeOnItsSide) {
  const Household home(household());
  struct Case {
    std::string_view name;
    TransferInput input;
    std::string_view draft;
  };
  // Amounts are typed with a decimal comma and a dot for thousands: 1.000 becomes 1000 and 2,5
  // becomes 2.5. Two accounts of the same currency get no toAmount, toCurrency or rate. The fee's
  // currency follows its side, so the default destination side gives USD here and the source side
  // EUR.
  const Case cases[] = {
      {"same currency, a fee of 0 is left out", transfer("giro", "sys-cash-EUR", "1.000", "", "0"),
       R"({"date":"2026-12-03","fromAccountId":"giro","toAccountId":"sys-cash-EUR",)"
       R"("amount":1000,"currency":"EUR","note":"moved"})"},
      {"cross-currency with a received amount and an ATM fee",
       transfer("giro", "sys-cash-USD", "90", "100", "2,5"),
       R"({"date":"2026-12-03","fromAccountId":"giro","toAccountId":"sys-cash-USD",)"
       R"("amount":90,"currency":"EUR","note":"moved","toAmount":100,"toCurrency":"USD",)"
       R"("rate":0.9,"fee":2.5,"feeCurrency":"USD"})"},
      {"the bank's fee is in the source currency",
       transfer("giro", "sys-cash-USD", "90", "100", "1", FeeSide::Source),
       R"("fee":1,"feeCurrency":"EUR"})"},
  };
  for (const Case& item : cases) {
    const TransferSubmission submission = submitTransfer(item.input, home.entry);
    EXPECT_TRUE(submission.ok()) << item.name << "\n" << errorsText(submission.errors);
    const std::string text = json::stringify(submission.draft);
    // Comparing the end lets the third case give the fee's members alone. The text fixes the order
    // of the members as well as their values.
    EXPECT_TRUE(text.ends_with(item.draft)) << item.name << "\n" << text;
  }
  // The rate is the amount sent over the amount received, 90 / 100 = 0.9, so one USD costs 0.9
  // EUR.
  const TransferRate rate = transferRate(transfer("giro", "sys-cash-USD", "90", "100"), home.entry);
  EXPECT_TRUE(rate.crossCurrency);
  EXPECT_DOUBLE_EQ(*rate.rate, 0.9);
  // With no received amount there is nothing to divide by, so the rate stays empty.
  EXPECT_FALSE(transferRate(transfer("giro", "sys-cash-USD", "90"), home.entry).rate);
}

TEST(TransferDraft, RefusalsLandUnderTheirFields) {
  const Household home(household());
  struct Case {
    std::string_view name;
    TransferInput input;
    std::string_view errors;
  };
  const Case cases[] = {
      {"to itself", transfer("giro", "giro", "5"),
       "toAccountId: The two accounts must be different.\n"},
      {"no source", transfer("", "giro", "5"),
       "fromAccountId: Pick the account to move money from and the one to move it to.\n"},
      {"cross-currency without a received amount", transfer("giro", "visa", "5"),
       "toAmount: Enter the amount received on the destination side.\n"},
      {"no amount", transfer("giro", "sys-cash-EUR", ""),
       "amount: The transfer amount must be a positive number.\n"},
      {"an unreadable fee", transfer("giro", "sys-cash-EUR", "5", "", "abc"),
       "fee: Enter the fee as a number.\n"},
      {"a manual asset", transfer("house", "giro", "5"),
       "fromAccountId: A manual asset holds a value, not a balance — it can’t send or receive "
       "transfers.\n"},
  };
  // The whole text is compared, so a second refused field would fail a case too. The general line
  // is the same for all of them and is added here.
  for (const Case& item : cases)
    EXPECT_EQ(errorsText(submitTransfer(item.input, home.entry).errors),
              std::string(item.errors) + "general: Required Fields Need Input")
        << item.name;
}

TEST(TransferDraft, PayingDownALoanStartsWithItsMonthlyPayment) {
  const Household home(household());
  const TransferInput loan = newTransferInput(home.entry, "2026-12-03", "loan");
  EXPECT_EQ(loan.toAccountId, "loan");
  EXPECT_EQ(loan.amount, "250,00");
  EXPECT_TRUE(payingDown(home.entry, "loan"));
  EXPECT_FALSE(payingDown(home.entry, "giro"));
  // Without a destination, the home cash pot; an asset is never one.
  EXPECT_EQ(newTransferInput(home.entry, "2026-12-03", "").toAccountId, "sys-cash-EUR");
  EXPECT_EQ(newTransferInput(home.entry, "2026-12-03", "house").toAccountId, "sys-cash-EUR");

  // The house account is missing from the expected list, in line with its refusal as a source
  // above. The comparison also fixes the order.
  std::vector<std::string_view> ids;
  for (const json::Value* account : transferAccounts(home.entry))
    ids.push_back(json::stringMember(*account, "id"));
  EXPECT_EQ(
      ids, (std::vector<std::string_view>{"sys-cash-EUR", "sys-cash-USD", "giro", "visa", "loan"}));
}

} // namespace
} // namespace quorrel::entry::testing
