// The dispatcher's resource table and the entry point the views post mutations through.
#include "client/core/json_access.h"
#include "client/core/operations/mutations.h"
#include "tests/core/operations/operations_fixture.h"

#include <string>
#include <vector>

namespace quorrel::operations::testing {
namespace {

// Checks how a resource name and a payload lead to an operation, an activity code and, through
// Mutations, to the side effects of a change. The first tests call canDispatch and activityCode
// directly, without storage. The DispatchTest cases work on the fixture's storage. One of them
// follows a single post from the stored record to the refilled household, its listeners, the
// activity log and the sync notifier, then shows that refused posts leave those counts alone.
TEST(Dispatcher, KnowsTheThirteenResources) {
  for (std::string_view resource :
       {"transactions", "goals", "bills", "accounts", "holdings", "prices", "settings", "rules",
        "payees", "scenarios", "events", "import", "data"})
    EXPECT_TRUE(canDispatch(resource)) << resource;
  EXPECT_FALSE(canDispatch("plaid"));
  EXPECT_FALSE(canDispatch(""));
}

// The code depends on the resource and the op together: data gives txn-delete for clearDemo but
// settings-write for restore, and payees shares settings-write. An import is coded without any op.
TEST(Dispatcher, ActivityCodes) {
  struct Case {
    std::string_view resource, op, code;
  };
  const Case cases[] = {
      {"transactions", "create", "txn-create"},
      {"transactions", "createBatch", "txn-create"},
      {"transactions", "unitemize", "txn-delete"},
      {"transactions", "confirm", "txn-update"},
      {"bills", "setOccurrence", "bill-write"},
      {"payees", "merge", "settings-write"},
      {"prices", "upsert", "account-write"},
      {"goals", "delete", "goal-write"},
      {"import", "", "txn-create"},
      {"data", "clearDemo", "txn-delete"},
      {"data", "restore", "settings-write"},
  };
  for (const Case& test : cases) {
    // The op is pasted in unescaped, so table entries must not contain quotes or backslashes. The
    // import row becomes {"op":""}.
    const json::Document payload = json::parse(R"({"op":")" + std::string(test.op) + "\"}");
    EXPECT_EQ(activityCode(test.resource, payload), test.code) << test.resource << " " << test.op;
  }
}

class DispatchTest : public OperationsTest {};

TEST_F(DispatchTest, UnknownResourcesAndOperations) {
  expectFailure("plaid", R"({"op":"exchange"})", "Unknown resource: plaid.");
  expectFailure("data", R"({"op":"seedDemo"})", "Unknown operation.");
  expectFailure("accounts", R"({"op":"plaidMarks"})", "Unknown operation.");
  // A payload with no op at all gets the same answer as an op the resource does not know.
  expectFailure("transactions", R"({})", "Unknown operation.");
}

// One object plays both roles, which is why the test below passes it to Mutations twice.
class Recorder final : public ActivityLog, public SyncNotifier {
public:
  void recordMutation(std::string_view code) override { codes.emplace_back(code); }
  void notifyMutation() override { ++notified; }
  std::vector<std::string> codes;
  int notified = 0;
};

TEST_F(DispatchTest, PostMutationRefillsTheHouseholdAndTellsTheOthers) {
  SharedHousehold household;
  Recorder recorder;
  Mutations mutations(dispatcher(), storage().documents(), household, recorder, recorder);
  std::size_t seen = 0;
  // Registered ahead of the counting listener: its exception must neither keep the next listener
  // from seeing the new data nor turn the stored mutation into a failure.
  household.addListener([](const FinanceData&) { throw std::runtime_error("a broken view"); });
  household.addListener([&](const FinanceData& data) { seen = data.transactions().Size(); });

  const json::Document payment = json::parse(R"({"op":"create","type":"payment","method":"card",
      "date":"2026-12-01","amount":3,"category":"other"})");
  const MutationOutcome done = mutations.postMutation("/api/transactions", payment);
  ASSERT_TRUE(done.ok);
  EXPECT_EQ(json::stringMember(done.result["transaction"], "id"), countedId(1));
  EXPECT_EQ(seen, 1u);
  EXPECT_EQ(household.data().transactions().Size(), 1u);
  EXPECT_EQ(household.data().priceHistory().Size(), 0u);
  EXPECT_EQ(recorder.codes, std::vector<std::string>{"txn-create"});
  EXPECT_EQ(recorder.notified, 1);

  const json::Document invalid = json::parse(R"({"op":"create","type":"loan"})");
  const MutationOutcome refused = mutations.postMutation("/api/transactions", invalid);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error.message, "Transaction type must be payment, withdrawal, or income.");
  EXPECT_EQ(refused.error.field, "type");
  // Unlike the refusal above, which keeps its own message and field, deleting an unknown id comes
  // back with just the general message.
  const json::Document gone = json::parse(R"({"op":"delete","id":"gone"})");
  EXPECT_EQ(mutations.postMutation("/api/transactions", gone).error.message,
            "Something went wrong.");
  EXPECT_EQ(recorder.notified, 1) << "failures change nothing";
  EXPECT_EQ(seen, 1u);
}

TEST_F(DispatchTest, TheHouseholdShowsThePersonsSettings) {
  load(
      R"({"settings":{"homeCurrency":"USD","nickname":"Shared"},"userState":{"u1":{"nickname":"Una"}}})");
  // Nickname is set both in the shared settings and in u1's userState, and the person's value must
  // win. The shared document is read directly here, with no mutation in between.
  const FinanceData data = toFinanceData(storage().documents().loadShared(), "u1");
  EXPECT_EQ(json::stringMember(data.settings(), "nickname"), "Una");
  EXPECT_EQ(text(data.userState()), R"({"u1":{"nickname":"Una"}})");
}

} // namespace
} // namespace quorrel::operations::testing
