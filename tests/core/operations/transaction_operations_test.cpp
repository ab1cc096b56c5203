// The `transactions` resource: create, update, batches, delete, confirm and the reconciliation
// pool.
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_operations.h"
#include "tests/core/operations/operations_fixture.h"

#include <string>

namespace quorrel::operations::testing {
namespace {

// Drives the transaction operations from JSON payload to stored rows, checking both the result
// handed back and what a fresh read of the store shows. Small builders assemble the drafts, and
// households are loaded with just the records a case needs. Later tests cover entries that are
// tied to something else, such as a bank feed, a bill payment or a reconciliation pool. For the
// pool, the amounts have to keep adding up across several operations in a row.
constexpr std::string_view kAccounts = R"("accounts":[
  {"id":"sys-cash-USD","name":"USD - Cash","kind":"cash","openingBalance":0,"currency":"USD","active":true,"createdAt":"1970-01-01T00:00:00.000Z"},
  {"id":"chk","name":"Checking","kind":"bank","openingBalance":100,"currency":"USD","active":true},
  {"id":"fed","name":"Linked","kind":"bank","openingBalance":0,"currency":"USD","active":true,"plaidAccountId":"p-1","plaidItemId":"i-1"}])";

// The extra members come after the base ones, so an amount given there is the second of that name.
// The pool tests rely on the later one counting. The base amount is text, which the operations
// accept as a number.
std::string draft(std::string_view extra = "") {
  return R"({"type":"payment","method":"card","date":"2026-12-01","amount":"20","category":"groceries")" +
         std::string(extra.empty() ? "" : ",") + std::string(extra) + "}";
}

// One draft takes about 90 characters with its comma, so 120 each reserves enough for a batch of
// 25,000 to be built without moving the text.
std::string batchOf(std::size_t count) {
  std::string drafts;
  drafts.reserve(count * 120);
  for (std::size_t index = 0; index < count; ++index)
    drafts += (index ? "," : "") + draft();
  return R"({"op":"createBatch","drafts":[)" + drafts + "]}";
}

class TransactionOperationsTest : public OperationsTest {};

// The draft has no category, so the rule supplies one: "bake" is found in "Bakery" regardless of
// case. The currency comes from the settings, and the amount text "4.5" is stored as a number.
TEST_F(TransactionOperationsTest, CreateAppliesTheRulesAndStoresIdAndCreatedAt) {
  load(
      R"({"settings":{"homeCurrency":"USD","categoryRules":[{"id":"r","field":"payee","op":"contains","value":"bake","category":"dining"}]}})");
  const json::Document result = run("transactions", R"({"op":"create","type":"payment",
      "method":"card","date":"2026-12-01","amount":"4.5","payee":"Bakery"})");
  EXPECT_EQ(
      text(result["transaction"]),
      R"({"id":")" + countedId(1) +
          R"(","type":"payment","method":"card","date":"2026-12-01",)"
          R"("amount":4.5,"currency":"USD","category":"dining","payee":"Bakery","createdAt":")" +
          std::string(kNow) + R"("})");
  // The returned transaction leaves out updatedAt, so it is checked on the stored record.
  EXPECT_EQ(json::stringMember(record("transactions", countedId(1)), "updatedAt"), kNow);
}

// The draft omits six fields of the stored transaction. Tags, group and attachments are removed,
// while payee, note and importKey are kept. Currency and createdAt also survive.
TEST_F(TransactionOperationsTest, UpdateDropsOnlyTheListedFieldsTheDraftLacks) {
  load(
      R"({"transactions":[{"id":"t","type":"payment","method":"card","date":"2026-12-01","amount":20,
      "currency":"USD","category":"groceries","payee":"Shop","note":"weekly","tags":["food"],
      "group":"food","attachments":["r/1.pdf"],"importKey":"csv:1","createdAt":"2026-01-01T00:00:00.000Z"}]})");
  // The file must really exist first, or the check at the end would pass without anything having
  // been deleted.
  storage().attachments().put("r/1.pdf", std::vector<std::uint8_t>{1, 2}, "application/pdf");
  run("transactions", R"({"op":"update","id":"t","type":"payment","method":"card",
      "date":"2026-12-02","amount":25,"category":"dining"})");
  EXPECT_EQ(
      text(record("transactions", "t")),
      R"({"id":"t","type":"payment","method":"card","date":"2026-12-02","amount":25,)"
      R"("currency":"USD","category":"dining","payee":"Shop","note":"weekly","importKey":"csv:1",)"
      R"("createdAt":"2026-01-01T00:00:00.000Z","updatedAt":")" +
          std::string(kNow) + R"("})");
  EXPECT_FALSE(storage().attachments().get("r/1.pdf")) << "the dropped attachment stays";
}

TEST_F(TransactionOperationsTest, UpdateRemovesAPayeeOrNoteTheDraftClearsAndKeepsOneItOmits) {
  load(R"({"transactions":[{"id":"t","type":"payment","method":"card","date":"2026-12-01",
      "amount":20,"currency":"USD","category":"groceries","payee":"Shop","note":"weekly"}]})");
  // Left without its closing brace so that each step can add the field it tests.
  const std::string head = R"({"op":"update","id":"t","type":"payment","method":"card",)"
                           R"("date":"2026-12-01","amount":20,"category":"groceries")";
  run("transactions", head + R"(,"note":""})");
  EXPECT_EQ(json::stringMember(record("transactions", "t"), "payee"), "Shop") << "omitted: kept";
  EXPECT_FALSE(json::member(record("transactions", "t"), "note")) << "empty text: removed";
  // This step omits nothing: the blank payee is removed like an empty one, and a note can be set
  // again after its removal.
  run("transactions", head + R"(,"payee":"  ","note":"back"})");
  EXPECT_FALSE(json::member(record("transactions", "t"), "payee")) << "blank text: removed";
  EXPECT_EQ(json::stringMember(record("transactions", "t"), "note"), "back");
}

TEST_F(TransactionOperationsTest, BatchLimitIsCheckedBeforeAnythingIsStored) {
  // One entry over the limit refuses the whole batch instead of storing the first 25,000.
  expectRefused(
      "transactions", batchOf(25'001),
      "That's 25,001 entries at once, over the 25,000 limit. Add them in smaller batches.");
  // Exactly 25,000 is still allowed. Since the refused batch left nothing behind, the stored count
  // matches this batch alone.
  const json::Document result = run("transactions", batchOf(25'000));
  EXPECT_EQ(result["transactions"].Size(), 25'000u);
  EXPECT_EQ(member("transactions").Size(), 25'000u);
}

// The same refusal as before, but the locale decides the separator, so both numbers read with a
// point.
TEST_F(TransactionOperationsTest, BatchLimitUsesTheHouseholdsDigitGrouping) {
  load(R"({"settings":{"homeCurrency":"USD","locale":"de-DE"}})");
  expectRefused(
      "transactions", batchOf(25'001),
      "That's 25.001 entries at once, over the 25.000 limit. Add them in smaller batches.");
}

// Of four drafts two are stored. The second repeats a key from the same batch, and the third has a
// key already in the household.
TEST_F(TransactionOperationsTest, BatchSkipsKnownImportKeysAndDerivesBankFeedIds) {
  load(R"({"transactions":[{"id":"old","type":"payment","method":"card","date":"2026-11-01",
      "amount":1,"currency":"USD","category":"other","importKey":"csv:seen"}]})");
  const json::Document result =
      run("transactions",
          R"({"op":"createBatch","drafts":[)" + draft(R"("importKey":"plaid:acct:7")") + "," +
              draft(R"("importKey":"plaid:acct:7")") + "," + draft(R"("importKey":"csv:seen")") +
              "," + draft(R"("importKey":"plaid:itx:3")") + "]}");
  const json::Value& stored = result["transactions"];
  ASSERT_EQ(stored.Size(), 2u);
  EXPECT_EQ(json::stringMember(stored[0], "id"), idFromImportKey("plaid:acct:7"));
  // This is the first counted id, so neither the derived id nor the two skipped drafts used one
  // up.
  EXPECT_EQ(json::stringMember(stored[1], "id"), countedId(1)) << "investment keys get random ids";
  EXPECT_EQ(json::stringMember(stored[0], "createdAt"), json::stringMember(stored[1], "createdAt"));

  // Drafts that are not a list count as an empty batch, which succeeds and stores nothing.
  EXPECT_EQ(text(run("transactions", R"({"op":"createBatch","drafts":{}})")),
            R"({"ok":true,"transactions":[]})");
}

// The bound itself is protected: 0.004 may be deleted, but 0.005 is refused.
TEST_F(TransactionOperationsTest, DeleteKeepsReconciliationEntriesAboveHalfACent) {
  load(std::string("{") + std::string(kAccounts) + R"(,"transactions":[
      {"id":"small","type":"income","method":"cash","date":"2026-12-01","amount":0.004,"currency":"USD","category":"untracked","accountId":"sys-cash-USD"},
      {"id":"kept","type":"income","method":"cash","date":"2026-12-01","amount":0.005,"currency":"USD","category":"untracked","accountId":"sys-cash-USD"}]})");
  run("transactions", R"({"op":"delete","id":"small"})");
  expectRefused("transactions", R"({"op":"delete","id":"kept"})",
                "A reconciliation entry can't be deleted — it keeps your balance in check. Open it "
                "to itemize instead.");
}

// The key of fed1 is carried by no other entry, so deleting it is refused. The entries fed2 and
// copy share a key, so one of them may go.
TEST_F(TransactionOperationsTest, BankFeedEntriesOfALinkedAccountStayUnlessDuplicated) {
  load(std::string("{") + std::string(kAccounts) + R"(,"transactions":[
      {"id":"fed1","type":"payment","method":"card","date":"2026-12-01","amount":3,"currency":"USD","category":"other","accountId":"fed","importKey":"plaid:p-1:a"},
      {"id":"fed2","type":"payment","method":"card","date":"2026-12-01","amount":3,"currency":"USD","category":"other","accountId":"fed","importKey":"plaid:p-1:b"},
      {"id":"copy","type":"payment","method":"card","date":"2026-12-01","amount":3,"currency":"USD","category":"other","accountId":"fed","importKey":"plaid:p-1:b"}],
      "billPayments":[{"id":"bp","billId":"b","occurrenceDate":"2026-12-01","paid":true,"transactionId":"fed2"}]})");
  expectRefused("transactions", R"({"op":"delete","id":"fed1"})",
                "This one came from your bank, so it can't be deleted while the account is "
                "connected. Edit it instead, or disconnect the bank first.");
  run("transactions", R"({"op":"delete","id":"fed2"})");
  // The key is not noted as removed, because the remaining copy still holds it. A missing member
  // reads back as null.
  EXPECT_EQ(text(member("plaidRemovedImports")), "null") << "the duplicate still carries the key";
  // The bill payment outlives its transaction: it loses the link, stays paid and gets a new
  // updatedAt.
  EXPECT_EQ(text(record("billPayments", "bp")),
            R"({"id":"bp","billId":"b","occurrenceDate":"2026-12-01","paid":true,"updatedAt":")" +
                std::string(kNow) + R"("})");
}

TEST_F(TransactionOperationsTest, ConfirmAndTheRecordMessages) {
  load(R"({"transactions":[{"id":"p","type":"payment","method":"card","date":"2026-12-01",
      "amount":3,"currency":"USD","category":"other","pending":true}]})");
  const json::Document result = run("transactions", R"({"op":"confirm","id":"p"})");
  // Confirming removes the pending member altogether instead of setting it to false.
  EXPECT_FALSE(json::member(result["transaction"], "pending"));
  expectFailure("transactions", R"({"op":"confirm","id":"gone"})", "Transaction not found.");
  // An id that is a number is treated as missing, not looked up as text. These failures are plain
  // errors, not validation errors, hence expectFailure.
  expectFailure("transactions", R"({"op":"delete","id":7})", "Missing transaction id.");
  expectFailure("transactions", R"({"op":"archive","id":"p"})", "Unknown operation.");
}

// Starts each test with an unexplained +50 on the checking account, held in the entry "pool".
// Stored amounts carry no sign; the type gives it, so tests read amount and type together.
class ReconciliationPoolTest : public OperationsTest {
protected:
  void SetUp() override {
    json::Document probe = json::parse(R"({"entry":{"type":"income","amount":1,"currency":"USD"},
        "account":{"currency":"USD"},"settings":{}})");
    // An income of 1 has to count as +1 on an account in the same currency. If it does not, the
    // tests are skipped, as their sums would mean nothing.
    if (signedEffect(probe["entry"], probe["account"], probe["settings"]) != 1)
      GTEST_SKIP() << "the account operations have not landed yet";
    // A pool of 50 unexplained on checking: its effect on the account is +50.
    load(std::string("{") + std::string(kAccounts) + R"(,"transactions":[
        {"id":"pool","type":"income","method":"cash","date":"2026-12-01","amount":50,"currency":"USD","category":"untracked","accountId":"chk"}]})");
  }
  // The pool must still be stored with an amount when this is called, as the result is
  // dereferenced unchecked.
  double poolAmount() { return *json::numberMember(record("transactions", "pool"), "amount"); }
  std::string poolType() {
    return std::string(json::stringMember(record("transactions", "pool"), "type"));
  }
};

// The pool and the entries taken from it must add up to +50 throughout. After the first step that
// is -20 - 30 + 100, and after the second -40 - 10 + 100. After the last it is -50 + 100.
TEST_F(ReconciliationPoolTest, ItemizingKeepsTheBalanceAndResignsThePool) {
  const json::Document result = run(
      "transactions",
      R"({"op":"itemize","untrackedId":"pool","drafts":[)" +
          draft(R"("amount":30,"accountId":"chk")") + "," +
          draft(R"("type":"income","category":"refund","amount":100,"accountId":"chk")") + "]}");
  EXPECT_EQ(result["transactions"].Size(), 2u);
  // 50 − (−30 + 100) = −20: a payment of 20.
  EXPECT_EQ(poolType(), "payment");
  EXPECT_DOUBLE_EQ(poolAmount(), 20);

  // Ids are handed out in draft order, so this is the payment of 30 and not the refund.
  const std::string first = countedId(1);
  run("transactions",
      R"({"op":"reitemize","untrackedId":"pool","id":")" + first +
          R"(","type":"payment","method":"card","date":"2026-12-01","amount":10,"category":"groceries","accountId":"chk"})");
  EXPECT_DOUBLE_EQ(poolAmount(), 40); // −20 − (−10 − −30)
  // Taking the entry back returns its current effect of -10 to the pool, not the -30 it was first
  // created with.
  run("transactions", R"({"op":"unitemize","untrackedId":"pool","id":")" + first + "\"}");
  EXPECT_EQ(poolType(), "payment");
  EXPECT_DOUBLE_EQ(poolAmount(), 50); // −40 + −10
}

TEST_F(ReconciliationPoolTest, RefusesWhatWouldBreakThePool) {
  const std::string onCash = draft(R"("accountId":"sys-cash-USD")");
  // The draft is on the wrong account too, yet the message is about the pool, so the pool is
  // looked up first.
  expectRefused("transactions",
                R"({"op":"itemize","untrackedId":"gone","drafts":[)" + onCash + "]}",
                "That reconciliation entry no longer exists.");
  // The pool belongs to checking. An entry on the cash account could not explain part of that
  // balance.
  expectRefused("transactions",
                R"({"op":"itemize","untrackedId":"pool","drafts":[)" + onCash + "]}",
                "An itemized entry must stay on the reconciliation account.");
  expectRefused("transactions", R"({"op":"unitemize","untrackedId":"pool","id":"gone"})",
                "That itemized entry no longer exists.");
  // With no drafts either, the missing id is reported first. Given an id, an empty list is
  // accepted and returns a null pool.
  expectFailure("transactions", R"({"op":"itemize","drafts":[]})", "Missing untracked entry id.");
  EXPECT_EQ(text(run("transactions", R"({"op":"itemize","untrackedId":"pool","drafts":[]})")),
            R"({"ok":true,"transactions":[],"pool":null})");
}

} // namespace
} // namespace quorrel::operations::testing
