// Posting mutations where the household cannot be changed: the person is told why.
#include "client/core/operations/mutations.h"
#include "client/core/operations/person_settings.h"
#include "operations_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::operations {
namespace {

using testing::OperationsTest;

// Opens the same data directory twice: the fixture's writable store puts one payment in it, then a
// read-only store serves the mutation. The refusal has to come back as an outcome that is not ok,
// and both the household in memory and the stored text must stay unchanged.
class MutationsTest : public OperationsTest {};

TEST_F(MutationsTest, AReadOnlyHouseholdSaysSoAndStaysAsItWas) {
  load(R"({"transactions":[{"id":"t1","type":"payment","amount":3}]})");
  // Taken before the read-only store opens, so the last check covers everything done through it.
  const std::string before = storedText();
  storage::DeviceStorage readOnly(dataDirectory(), {.access = storage::StorageAccess::ReadOnly});
  Dispatcher dispatcher(readOnly);
  SharedHousehold household;
  household.fill(toFinanceData(readOnly.documents().loadShared(), currentUserKey()));
  NoActivityLog activity;
  NoSync sync;
  Mutations mutations(dispatcher, readOnly.documents(), household, activity, sync);

  const json::Document payment = json::parse(R"({"op":"create","type":"payment","method":"card",
      "date":"2026-12-01","amount":3,"category":"other"})");
  const MutationOutcome refused = mutations.postMutation("/api/transactions", payment);
  EXPECT_FALSE(refused.ok);
  // A match at position 0 makes this a prefix test, so the message may go on after this sentence.
  EXPECT_EQ(refused.error.message.rfind("The household in " + dataDirectory().string() +
                                            " is read-only here, so nothing can be changed.",
                                        0),
            0u)
      << refused.error.message;
  EXPECT_EQ(household.data().transactions().Size(), 1u);
  EXPECT_EQ(storedText(), before);
}

} // namespace
} // namespace quorrel::operations
