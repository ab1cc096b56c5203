// Signed effects of entries, balances, and reconciling an account to a statement.
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_operations.h"
#include "tests/core/operations/accounts/operation_fixture.h"

namespace quorrel::testing {
namespace {

// Checks the arithmetic behind account balances: what one entry adds or takes away, which opening
// balance makes an account agree with a statement, and what gets booked when counted cash differs
// from the ledger. The first test calls signedEffect directly on parsed documents. The others load
// a small document in a fixture constructor, send JSON operations through run, and read the
// changed records back. Runs within a test build on each other, so a later expectation can depend
// on what an earlier operation stored.
TEST(SignedEffect, CountsInTheAccountsCurrency) {
  const json::Document account = json::parse(R"({"currency":"EUR"})");
  const json::Document settings = json::parse(R"({"defaultRate":2})");
  const json::Document noDefault = json::parse(R"({})");
  // The two effect columns differ just where a foreign entry has neither a foreignAmount nor a
  // usable rate. The amount is then divided by defaultRate, 10 / 2 = 5, and without a default it
  // counts as 0. A rate of 0 is treated like a missing one, which also avoids a division by zero.
  // In the account's own currency a foreignAmount is ignored: the withdrawal stays -10, not -3. A
  // type such as refund has no effect.
  const struct {
    const char* entry;
    double effect;
    double effectWithoutDefaultRate;
  } cases[] = {
      {R"({"type":"income","amount":10,"currency":"EUR"})", 10, 10},
      {R"({"type":"payment","amount":10,"currency":"EUR"})", -10, -10},
      {R"({"type":"withdrawal","amount":10,"currency":"EUR","foreignAmount":3})", -10, -10},
      {R"({"type":"payment","amount":10,"currency":"USD","foreignAmount":8,"rate":1.25})", -8, -8},
      {R"({"type":"income","amount":10,"currency":"USD","rate":4})", 2.5, 2.5},
      {R"({"type":"income","amount":10,"currency":"USD"})", 5, 0},
      {R"({"type":"income","amount":10,"currency":"USD","rate":0})", 5, 0},
      {R"({"type":"refund","amount":10,"currency":"EUR"})", 0, 0},
  };
  for (const auto& check : cases) {
    const json::Document entry = json::parse(check.entry);
    // Exact comparison of doubles works here because the quotients, such as 10 / 4 = 2.5 and 10 /
    // 1.25 = 8, have exact binary forms. The streamed entry names the failing row.
    EXPECT_EQ(operations::signedEffect(entry, account, settings), check.effect) << check.entry;
    EXPECT_EQ(operations::signedEffect(entry, account, noDefault), check.effectWithoutDefaultRate)
        << check.entry;
  }
}

class Reconcile : public OperationTest {
protected:
  Reconcile() {
    // Each checking entry tests a different rule: x2 is pending, x3 falls after the November
    // statement, and t2 arrives with a toAmount of 45 that differs from the 40 sent. Savings
    // serves the history test, and house is an asset, which must be refused.
    load(R"({"accounts":[
      {"id":"checking","name":"Checking","kind":"bank","openingBalance":0,"currency":"USD","active":true},
      {"id":"savings","name":"Savings","kind":"savings","openingBalance":0,"currency":"USD","active":true},
      {"id":"house","name":"House","kind":"asset","openingBalance":5,"currency":"USD","active":true}],
     "transactions":[
      {"id":"x1","type":"income","date":"2026-11-01","amount":300,"currency":"USD","accountId":"checking"},
      {"id":"x2","type":"payment","date":"2026-11-20","amount":50,"currency":"USD","accountId":"checking","pending":true},
      {"id":"x3","type":"payment","date":"2026-12-05","amount":20,"currency":"USD","accountId":"checking"}],
     "transfers":[
      {"id":"t1","date":"2026-11-10","fromAccountId":"checking","toAccountId":"savings","amount":100,"currency":"USD"},
      {"id":"t2","date":"2026-11-15","fromAccountId":"savings","toAccountId":"checking","amount":40,
       "currency":"USD","toCurrency":"USD","toAmount":45}]})");
  }
};

TEST_F(Reconcile, SolvesTheOpeningBalanceFromSettledEntriesUpToTheStatementDate) {
  const json::Value& result =
      run(Resource::Accounts,
          R"({"op":"reconcile","id":"checking","balance":1000,"asOf":"2026-11-30"})");
  // 1000 - (300 - 100 + 45): the pending payment and the later one do not count.
  const json::Value& checking = record("accounts", "checking");
  // The settled entries up to 30 November add up to 245, so 1000 - 245 = 755. If t2 were counted
  // with its sent amount of 40, the result would be 760.
  EXPECT_EQ(json::numberMember(checking, "openingBalance"), 755);
  EXPECT_EQ(json::numberMember(checking, "reconciledBalance"), 1000);
  EXPECT_EQ(json::stringMember(checking, "reconciledOn"), "2026-11-30");
  EXPECT_EQ(text(*json::member(checking, "reconcileHistory")),
            R"([{"date":"2026-11-30","balance":1000}])");
  EXPECT_EQ(text(*json::member(result, "account")), text(checking));
  // The current balance does include the pending payment of 50 and the December payment of 20, so
  // it is 930 although the statement says 1000.
  EXPECT_EQ(balance("checking"), 1000 - 50 - 20);

  // Entries before the statement change; re-applying solves again.
  run(Resource::Accounts, R"({"op":"reReconcile","id":"checking"})");
  // The same entries and the stored 1000 give 755 again, so re-applying does not shift the opening
  // balance a second time.
  EXPECT_EQ(json::numberMember(record("accounts", "checking"), "openingBalance"), 755);
}

TEST_F(Reconcile, KeepsOnePointPerDateAndTheLatest24) {
  // Twelve months with two days each fill the history to exactly 24 points. The balance encodes
  // its date as month * 10 + day, for example 12 for 2 January and 61 for 1 June.
  for (int month = 1; month <= 12; ++month)
    for (int day : {1, 2}) {
      char payload[120];
      // The padding in %02d keeps the dates in YYYY-MM-DD form. The longest payload is under 70
      // characters, so it fits the buffer without being cut off.
      std::snprintf(payload, sizeof payload,
                    R"({"op":"reconcile","id":"savings","balance":%d,"asOf":"2025-%02d-%02d"})",
                    month * 10 + day, month, day);
      run(Resource::Accounts, payload);
    }
  // This date already has a point (61), so the point is replaced where it stands and the count
  // stays at 24.
  run(Resource::Accounts, R"({"op":"reconcile","id":"savings","balance":7,"asOf":"2025-06-01"})");
  // A new date would make 25 points, so the oldest one, 1 January 2025, has to go.
  run(Resource::Accounts, R"({"op":"reconcile","id":"savings","balance":8,"asOf":"2026-01-01"})");
  const json::Value& history = *json::member(record("accounts", "savings"), "reconcileHistory");
  // An assertion that stops the test is needed here, because the lines below index up to element
  // 23.
  ASSERT_EQ(history.Size(), 24u);
  EXPECT_EQ(text(history[0]), R"({"date":"2025-01-02","balance":12})");
  // June 1 was at index 10, after two points for each of five months, and moved to 9 when the
  // oldest point was dropped.
  EXPECT_EQ(text(history[9]), R"({"date":"2025-06-01","balance":7})");
  EXPECT_EQ(text(history[23]), R"({"date":"2026-01-01","balance":8})");
}

TEST_F(Reconcile, RefusesWhatCannotBeReconciled) {
  // A balance given as text is refused, unlike the counted cash amount further down, which may be
  // a string. A date of blanks counts as missing. The last row also depends on the earlier ones:
  // had one of them stored a balance for checking, there would be something to re-apply.
  const struct {
    const char* payload;
    const char* message;
  } cases[] = {
      {R"({"op":"reconcile","id":"checking","balance":"12","asOf":"2026-11-30"})",
       "Enter the balance your statement shows."},
      {R"({"op":"reconcile","id":"checking","asOf":"2026-11-30"})",
       "Enter the balance your statement shows."},
      {R"({"op":"reconcile","id":"checking","balance":-1000000000001,"asOf":"2026-11-30"})",
       "That balance looks too large. Double-check it."},
      {R"({"op":"reconcile","id":"checking","balance":5,"asOf":"  "})", "Missing reconcile date."},
      {R"({"op":"reconcile","id":"house","balance":5,"asOf":"2026-11-30"})",
       "A manual asset tracks a value history, not a bank balance."},
      {R"({"op":"reReconcile","id":"house"})",
       "A manual asset tracks a value history, not a bank balance."},
      {R"({"op":"reReconcile","id":"checking"})",
       "This account has no reconciled balance to re-apply."},
  };
  for (const auto& refused : cases)
    expectRefused(Resource::Accounts, refused.payload, refused.message);
  // An unknown account is checked with the other helper, because it is reported as a different
  // kind of failure from the refusals above.
  expectFailure(Resource::Accounts,
                R"({"op":"reconcile","id":"gone","balance":5,"asOf":"2026-11-30"})",
                "Account not found.");
}

class CashCount : public OperationTest {
protected:
  CashCount() {
    // Lunch falls due on 27 November, 4 December and 11 December; the next date, 18 December, lies
    // after the 15 December on which the bookings are dated. Payment p1 ties the second one to x1,
    // so counting it again would take the money off twice, and p2 replaces the usual 5 with 7.
    load(R"({"accounts":[
      {"id":"sys-cash-USD","name":"USD - Cash","kind":"cash","openingBalance":100,"currency":"USD","active":true},
      {"id":"checking","name":"Checking","kind":"bank","openingBalance":0,"currency":"USD","active":true}],
     "transactions":[{"id":"x1","type":"payment","date":"2026-12-01","amount":20,"currency":"USD","accountId":"sys-cash-USD"}],
     "bills":[
      {"id":"lunch","name":"Lunch money","direction":"out","recurring":true,"frequency":"weekly",
       "startDate":"2026-11-27","amount":5,"currency":"USD","active":true,"autoPay":true,"estimate":false,
       "accountId":"sys-cash-USD"},
      {"id":"guess","name":"Estimate","recurring":false,"dueDate":"2026-12-01","amount":99,"currency":"USD",
       "active":true,"autoPay":true,"estimate":true,"accountId":"sys-cash-USD"}],
     "billPayments":[
      {"id":"p1","billId":"lunch","occurrenceDate":"2026-12-04","paid":true,"transactionId":"x1"},
      {"id":"p2","billId":"lunch","occurrenceDate":"2026-12-11","paid":true,"amount":7}]})");
  }
};

TEST_F(CashCount, BooksTheGapAgainstTheLedgerWithCountedBills) {
  // Ledger: 100 - 20, less the counted lunches of 27 Nov (5) and 11 Dec (7); 4 Dec is booked as x1
  // and the estimate does not count by itself.
  run(Resource::Accounts, R"({"op":"reconcileCash","id":"sys-cash-USD","amount":68.004})");
  EXPECT_EQ(list("transactions").Size(), 1u) << "0.004 is no gap";

  // The amount may also arrive as a string. Less cash than expected means money was spent, so 68 -
  // 55.5 = 12.5 becomes a payment.
  const json::Value& result =
      run(Resource::Accounts, R"({"op":"reconcileCash","id":"sys-cash-USD","amount":"55.5"})");
  EXPECT_EQ(
      text("transactions", countedId(1)),
      R"({"id":")" + countedId(1) +
          R"(","type":"payment","method":"cash","date":"2026-12-15",)"
          R"("amount":12.5,"currency":"USD","category":"untracked","note":"Cash reconciliation",)"
          R"("accountId":"sys-cash-USD","createdAt":"2026-12-15T10:00:00.000Z"})");
  EXPECT_EQ(text(*json::member(result, "transaction")), text("transactions", countedId(1)));

  // The payment just booked has lowered the expected cash to 55.5, so counting 60 leaves a surplus
  // of 4.5, which is booked as income.
  run(Resource::Accounts, R"({"op":"reconcileCash","id":"sys-cash-USD","amount":60})");
  EXPECT_EQ(json::stringMember(record("transactions", countedId(2)), "type"), "income");
  EXPECT_EQ(json::numberMember(record("transactions", countedId(2)), "amount"), 4.5);
}

TEST_F(CashCount, RefusesAnythingButACountOfACashAccount) {
  // A negative, missing or non-numeric count gets the same message, while a number that is too
  // large has its own. The last row sends a valid amount, so it is the bank account's kind that
  // causes the refusal.
  const struct {
    const char* payload;
    const char* message;
  } cases[] = {
      {R"({"op":"reconcileCash","id":"sys-cash-USD","amount":-1})",
       "Enter the amount of cash you currently have on hand."},
      {R"({"op":"reconcileCash","id":"sys-cash-USD"})",
       "Enter the amount of cash you currently have on hand."},
      {R"({"op":"reconcileCash","id":"sys-cash-USD","amount":"lots"})",
       "Enter the amount of cash you currently have on hand."},
      {R"({"op":"reconcileCash","id":"sys-cash-USD","amount":2000000000000})",
       "That amount looks too large. Double-check it."},
      {R"({"op":"reconcileCash","id":"checking","amount":1})",
       "Only cash accounts reconcile to a counted amount."},
  };
  for (const auto& refused : cases)
    expectRefused(Resource::Accounts, refused.payload, refused.message);
}

} // namespace
} // namespace quorrel::testing
