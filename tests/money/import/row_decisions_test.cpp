// Transfer and ATM decisions on review rows: what is missing, the rate shown, the marks clearing
// each other, and the payload they become.
#include "client/core/json_access.h"
#include "client/money/import/import_commit.h"
#include "client/money/import/review_actions.h"
#include "client/money/import/row_decisions.h"
#include "review_household.h"

#include <gtest/gtest.h>

namespace quorrel::statement {
namespace {

using testing::householdText;
using testing::noRules;
using testing::row;
using testing::TestHousehold;

// One table serves both kinds of row. other is the cash account of a withdrawal or the far account
// of a transfer, received is the amount that arrives there, and expected lists account, received
// and fee in that order. An empty {} means nothing is missing.
struct MissingCase {
  const char* name;
  bool atm;
  const char* other;
  double received;
  double fee;
  bool noFee;
  MissingDetails expected;
};

TEST(RowDecisions, WhatIsMissing) {
  TestHousehold household(householdText());
  const json::Value& accounts = household.document["accounts"];
  // The three details are independent, so an ATM row without an account lacks both account and
  // fee. A received amount is asked for when the other account has another currency. Money going
  // into cash needs either a fee above 0 or an explicit noFee, since a fee of 0 could simply be
  // unanswered. A withdrawal accepts a cash account only, so savings counts as no account at all.
  const std::vector<MissingCase> cases = {
      {"transfer without account", false, "", 0, 0, false, {true, false, false}},
      {"transfer to the import account itself",
       false,
       "checking",
       0,
       0,
       false,
       {true, false, false}},
      {"transfer in one currency", false, "savings", 0, 0, false, {}},
      {"transfer across currencies, nothing received",
       false,
       "euro-card",
       0,
       0,
       false,
       {false, true, false}},
      {"transfer across currencies, received", false, "euro-card", 18, 0, false, {}},
      {"transfer into cash needs a fee or no fee",
       false,
       "sys-cash-USD",
       0,
       0,
       false,
       {false, false, true}},
      {"transfer into cash with no fee", false, "sys-cash-USD", 0, 0, true, {}},
      {"ATM without cash account", true, "", 0, 0, false, {true, false, true}},
      {"ATM into a bank account is not cash", true, "savings", 0, 0, true, {true, false, false}},
      {"ATM with a fee", true, "sys-cash-USD", 0, 2.5, false, {}},
      {"ATM with a fee of exactly 0 still asks",
       true,
       "sys-cash-USD",
       0,
       0,
       false,
       {false, false, true}},
  };
  for (const MissingCase& item : cases) {
    // The row is built by hand, so nothing is suggested or filled in beforehand. The review row
    // has a currency of its own besides the one in source, and it has to be set as well.
    ReviewRow review;
    review.source = row("2024-03-01", "x", -20);
    review.currency = "USD";
    review.isAtm = item.atm;
    // Exactly one mark is set, and the account goes into the field belonging to that mark. The
    // conditional yields the field itself, so it can be assigned to.
    review.isTransfer = !item.atm;
    (item.atm ? review.toAccountId : review.transferAccountId) = item.other;
    review.toAmount = item.received;
    review.fee = item.fee;
    review.noFee = item.noFee;
    const MissingDetails missing = missingDetails(review, accounts, "checking");
    EXPECT_EQ(missing.account, item.expected.account) << item.name;
    EXPECT_EQ(missing.received, item.expected.received) << item.name;
    EXPECT_EQ(missing.fee, item.expected.fee) << item.name;
  }
}

// The rate is the amount sent per unit received, with the fee taken out on its own side. A source
// fee lowers what was exchanged: (100 - 5) / 80 = 1.1875. A destination fee was taken from what
// arrived and is added back: 100 / (80 + 20) = 1. Nothing received gives 0 instead of a division
// by zero.
TEST(RowDecisions, EffectiveRate) {
  struct Case {
    double amount, received, fee;
    FeeSide side;
    double rate;
  };
  for (const Case& item : std::vector<Case>{
           {100, 0, 0, FeeSide::Destination, 0},
           {100, 80, 0, FeeSide::Destination, 1.25},
           {100, 80, 5, FeeSide::Source, 95.0 / 80},
           {100, 80, 100, FeeSide::Source, 1.25}, // a fee that eats the amount is left out
           {100, 80, 20, FeeSide::Destination, 1},
       })
    EXPECT_DOUBLE_EQ(effectiveRate(item.amount, item.received, item.fee, item.side), item.rate)
        << item.amount << " " << item.received << " " << item.fee;
}

// One row is taken through both marks and back. A row is either a withdrawal or a transfer, so
// setting one mark clears the other together with its account; a leftover account could otherwise
// end up in the payload.
TEST(RowDecisions, MarksClearEachOtherAndFeesClearNoFee) {
  TestHousehold household(householdText());
  const json::Value& accounts = household.document["accounts"];
  auto rows = computeReviewRows({row("2024-03-01", "ATM Main St", -40)}, household.review,
                                noRules(), "checking");
  ReviewRow& atm = rows[0];
  EXPECT_TRUE(atm.suggestedAtm);
  markAtm(atm, true, accounts, "checking");
  EXPECT_EQ(atm.toAccountId, "sys-cash-USD"); // the cash pot of the row's currency
  EXPECT_FALSE(atm.suggestedAtm);
  EXPECT_FALSE(atm.reviewed); // the fee is still to be confirmed
  // The account was filled in by the mark, so the fee is the last missing detail and the row
  // becomes reviewed within this call.
  setFee(atm, 2, FeeSide::Destination, accounts, "checking");
  EXPECT_TRUE(atm.reviewed);
  // fee and noFee exclude each other: confirming no fee resets the 2 to 0, and entering 1.5
  // afterwards withdraws that confirmation.
  setNoFee(atm, true, accounts, "checking");
  EXPECT_EQ(atm.fee, 0);
  setFee(atm, 1.5, FeeSide::Destination, accounts, "checking");
  EXPECT_FALSE(atm.noFee);

  markTransfer(atm, true, accounts, "checking");
  EXPECT_FALSE(atm.isAtm);
  EXPECT_TRUE(atm.toAccountId.empty());
  setOtherAccount(atm, "savings", accounts, "checking");
  EXPECT_EQ(atm.transferAccountId, "savings");
  markAtm(atm, true, accounts, "checking");
  EXPECT_FALSE(atm.isTransfer);
  EXPECT_TRUE(atm.transferAccountId.empty());
}

// Follows decisions from the row to the payload. The third row is left undecided, to show that an
// ordinary payment goes into drafts and not among the transfers.
TEST(RowDecisions, DecisionsBecomeTransferDraftsAndSurviveARebuild) {
  TestHousehold household(householdText());
  const json::Value& accounts = household.document["accounts"];
  const std::vector<ParsedRow> parsed = {row("2024-03-01", "ATM Main St", -40),
                                         row("2024-03-02", "To card", -100),
                                         row("2024-03-03", "Shop", -5)};
  auto rows = computeReviewRows(parsed, household.review, noRules(), "checking");
  markAtm(rows[0], true, accounts, "checking");
  setFee(rows[0], 2.5, FeeSide::Source, accounts, "checking");
  markTransfer(rows[1], true, accounts, "checking");
  setOtherAccount(rows[1], "euro-card", accounts, "checking");
  // checking is in USD and the card in EUR, so the transfer is incomplete until the received
  // amount is known. With 90 entered nothing is missing, as a card asks for no fee.
  setReceived(rows[1], 90, accounts, "checking");
  EXPECT_TRUE(rows[1].reviewed);

  // Read again (new rules, another mapping with the same rows): every decision stays.
  auto again = computeReviewRows(parsed, household.review, noRules(), "checking");
  carryDecisionsOver(rows, again);
  // Planned from the rebuilt rows, not the edited ones, so a decision lost in carrying over would
  // show up in the counts or in the payload.
  const ImportPlan plan = planImport(again, household.review, "checking", std::nullopt);
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  EXPECT_EQ(plan.atmWithdrawals, 1u);
  EXPECT_EQ(plan.transfers, 1u);
  // Compared as text, so the order of the members counts too. Amounts are positive because the two
  // accounts give the direction, while importKey keeps the sign. The fee stands beside the 40 and
  // is not added to it. toCurrency, toAmount and rate appear just for the transfer across
  // currencies, with 100 / 90 = 1.111...
  EXPECT_EQ(
      json::stringify(plan.payload["transferDrafts"]),
      R"([{"date":"2024-03-01","fromAccountId":"checking","toAccountId":"sys-cash-USD","amount":40,"currency":"USD","importKey":"csv:2024-03-01|-40|atm main st","fee":2.5,"feeCurrency":"USD","note":"ATM Main St"},)"
      R"({"date":"2024-03-02","fromAccountId":"checking","toAccountId":"euro-card","amount":100,"currency":"USD","importKey":"csv:2024-03-02|-100|to card","toCurrency":"EUR","toAmount":90,"rate":1.1111111111111112,"note":"To card"}])");
  EXPECT_EQ(plan.payload["drafts"].Size(), 1u);
}

// Typed text has no known decimal mark, so a single comma is read as one: "3,25" is 3.25. Comma
// and dot together are refused rather than guessed at. "1e400" is beyond the range of a double and
// gives no value instead of infinity.
TEST(ReviewActions, TypedAmounts) {
  const std::vector<std::pair<const char*, std::optional<double>>> cases = {
      {"12.50", 12.5},
      {" 7 ", 7},
      {"3,25", 3.25},
      {"", std::nullopt},
      {"1,234.5", std::nullopt},
      {"abc", std::nullopt},
      {"1e400", std::nullopt},
      {"-2", -2}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(typedAmount(text), expected) << text;
}

} // namespace
} // namespace quorrel::statement
