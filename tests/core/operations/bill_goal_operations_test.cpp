// The `bills` and `goals` resources.
#include "client/core/json_access.h"
#include "tests/core/operations/operations_fixture.h"

#include <string>

namespace quorrel::operations::testing {
namespace {

// Runs `bills` and `goals` operations and checks both the results they return and the records they
// leave. Update replaces a bill or goal with what was sent, and delete only makes it inactive,
// whereas contributions and bill occurrences really leave their lists. Later steps in a test build
// on the records of earlier ones, so their order matters. This payload creates the bill that the
// first test then updates and archives.
constexpr std::string_view kBill = R"({"op":"create","name":"Rent","direction":"out",
    "recurring":true,"frequency":"monthly","dueDay":1,"startDate":"2026-01-01","amount":900,
    "category":"rent","note":"landlord"})";

class BillOperationsTest : public OperationsTest {
protected:
  // Gives the text of the whole list, so "[]" means that no occurrence is stored at all.
  std::string payments() { return text(member("billPayments")); }
};

TEST_F(BillOperationsTest, UpdateReplacesTheBillAndDeleteArchivesIt) {
  const json::Document created = run("bills", kBill);
  const std::string id = countedId(1);
  EXPECT_EQ(json::stringMember(created["bill"], "id"), id);
  EXPECT_FALSE(json::member(created["bill"], "createdAt"));
  EXPECT_EQ(json::stringMember(record("bills", id), "note"), "landlord");

  // The payload is the full bill without its note. Since an update is not merged into the stored
  // record, the old note must not survive it.
  run("bills", R"({"op":"update","id":")" + id + R"(","name":"Rent","direction":"out",
      "recurring":true,"frequency":"monthly","dueDay":1,"startDate":"2026-01-01","amount":950,
      "category":"rent"})");
  EXPECT_FALSE(json::member(record("bills", id), "note")) << "left out, so gone";
  run("bills", R"({"op":"delete","id":")" + id + "\"}");
  // The record can still be found after the delete, with active set to false.
  EXPECT_TRUE(json::member(record("bills", id), "active")->IsFalse());
  expectFailure("bills", R"({"op":"delete","id":"gone"})", "Bill not found.");
}

TEST_F(BillOperationsTest, AnOccurrenceWithoutStateIsNotStored) {
  load(R"({"bills":[{"id":"b","name":"Rent","direction":"out","recurring":true,
      "frequency":"monthly","dueDay":1,"amount":900,"currency":"USD","active":true}]})");
  // Not paid, not skipped and with no other detail, the occurrence has nothing to remember, so no
  // row is made.
  run("bills", R"({"op":"setOccurrence","billId":"b","occurrenceDate":"2026-12-01","paid":false})");
  EXPECT_EQ(payments(), "[]");

  const json::Document paid = run("bills", R"({"op":"setOccurrence","billId":"b",
      "occurrenceDate":"2026-12-01","paid":true,"amount":"12","paidDate":"2026-12-02"})");
  EXPECT_EQ(text(paid["billPayment"]), R"({"id":")" + countedId(1) +
                                           R"(","billId":"b","occurrenceDate":"2026-12-01",)"
                                           R"("paid":true,"paidDate":"2026-12-02"})")
      << "an amount given as text is the wrong type and ignored";
  // Skipped alone is enough to keep the row. The paid flag was left out, and that counts as false
  // rather than keeping the earlier true.
  run("bills",
      R"({"op":"setOccurrence","billId":"b","occurrenceDate":"2026-12-01","skipped":true})");
  EXPECT_EQ(json::member(member("billPayments")[0], "paid")->IsFalse(), true);
  // Leaving out skipped clears it in the same way, so no state remains: the row is removed and the
  // result holds null in its place.
  EXPECT_EQ(text(run("bills", R"({"op":"setOccurrence","billId":"b","occurrenceDate":"2026-12-01",
      "paid":false})")),
            R"({"ok":true,"billPayment":null})");
  EXPECT_EQ(payments(), "[]");
  expectFailure("bills", R"({"op":"setOccurrence","billId":"b"})",
                "Missing entry id or occurrence date.");
}

TEST_F(BillOperationsTest, AnOccurrenceLinksTheEntryThatPaidIt) {
  load(R"({"bills":[{"id":"b","name":"Rent","direction":"out","recurring":true,
      "frequency":"monthly","dueDay":1,"amount":900,"currency":"USD","active":true}],
      "transactions":[{"id":"t","type":"payment","date":"2026-12-01","amount":900,"currency":"USD"}]})");
  // Holds members without the surrounding braces, so that each call can put the operation in front
  // and add its own transactionId, or just the closing brace, behind.
  const std::string occurrence = R"("billId":"b","occurrenceDate":"2026-12-01","paid":true)";
  run("bills", R"({"op":"setOccurrence",)" + occurrence + R"(,"transactionId":"t"})");
  EXPECT_EQ(json::stringMember(member("billPayments")[0], "transactionId"), "t");
  run("bills", R"({"op":"setOccurrence",)" + occurrence + "}");
  EXPECT_EQ(json::stringMember(member("billPayments")[0], "transactionId"), "t")
      << "left out, so kept";
  // An empty transactionId removes the link, unlike one left out, which keeps it.
  run("bills", R"({"op":"setOccurrence",)" + occurrence + R"(,"transactionId":""})");
  EXPECT_FALSE(json::member(member("billPayments")[0], "transactionId"));
  // No entry has the id x, so the link is refused and the error names the transactionId field.
  expectRefused("bills", R"({"op":"setOccurrence",)" + occurrence + R"(,"transactionId":"x"})",
                "That entry does not exist.", "transactionId");
}

class GoalOperationsTest : public OperationsTest {};

TEST_F(GoalOperationsTest, UpdateKeepsIdAndCreatedAtAndDropsThePortionWithoutAnAccount) {
  load(R"({"accounts":[{"id":"sav","name":"Savings","kind":"savings","openingBalance":500,
      "currency":"USD","active":true}]})");
  run("goals",
      R"({"op":"create","name":"Trip","target":2000,"accountId":"sav","accountPortion":300})");
  const std::string id = countedId(1);
  EXPECT_EQ(json::stringMember(record("goals", id), "createdAt"), kNow);
  EXPECT_EQ(json::numberMember(record("goals", id), "accountPortion"), 300);
  // Moves the clock on by a second, so a createdAt written afresh by the update would no longer
  // equal kNow.
  moveClock(1000);
  // Only the name and target are sent. Without accountId the goal loses its account, and the
  // portion of 300 goes with it.
  run("goals", R"({"op":"update","id":")" + id + R"(","name":"Trip","target":2500})");
  const json::Document goal = record("goals", id);
  EXPECT_EQ(json::stringMember(goal, "createdAt"), kNow);
  EXPECT_FALSE(json::member(goal, "accountId"));
  EXPECT_FALSE(json::member(goal, "accountPortion"));
  run("goals", R"({"op":"delete","id":")" + id + "\"}");
  EXPECT_TRUE(json::member(record("goals", id), "active")->IsFalse());
}

TEST_F(GoalOperationsTest, Contributions) {
  // An archived goal still takes them.
  load(R"({"goals":[{"id":"g","name":"Trip","target":100,"currency":"USD","active":false}]})");
  // A negative amount is accepted, so money can be taken back out of a goal.
  const json::Document added = run("goals", R"({"op":"addContribution","goalId":"g",
      "date":"2026-12-01","amount":-20})");
  const std::string id(json::stringMember(added["contribution"], "id"));
  EXPECT_EQ(member("goalContributions").Size(), 1u);
  run("goals", R"({"op":"deleteContribution","id":")" + id + "\"}");
  EXPECT_EQ(member("goalContributions").Size(), 0u);
  // The contribution was removed rather than archived, so deleting the same id again finds
  // nothing.
  expectFailure("goals", R"({"op":"deleteContribution","id":")" + id + "\"}",
                "Contribution not found.");
  expectFailure("goals", R"({"op":"update","name":"x","target":1})", "Missing goal id.");
}

} // namespace
} // namespace quorrel::operations::testing
