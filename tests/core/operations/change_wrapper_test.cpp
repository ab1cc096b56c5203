// The change wrapper: `updatedAt` on exactly what changed, with one timestamp per operation, and
// the markers of bank-feed entries that went away.
#include "client/core/json_access.h"
#include "client/core/storage/device_storage.h"
#include "tests/core/operations/operations_fixture.h"

#include <string>

namespace quorrel::operations::testing {
namespace {

constexpr std::string_view kOld = "2026-01-01T00:00:00.000Z";

std::string entry(std::string_view id, std::string_view payee, std::string_view extra = "") {
  return R"({"id":")" + std::string(id) +
         R"(","type":"payment","method":"card","date":"2026-12-01",)"
         R"("amount":10,"currency":"USD","category":"groceries","payee":")" +
         std::string(payee) + R"(",)" + std::string(extra) +
         R"("createdAt":"2026-01-01T00:00:00.000Z","updatedAt":")" + std::string(kOld) + R"("})";
}

class ChangeWrapperTest : public OperationsTest {
protected:
  std::string updatedAt(std::string_view list, std::string_view id) {
    return std::string(json::stringMember(record(list, id), "updatedAt"));
  }
  std::string settingsUpdatedAt() {
    return std::string(json::stringMember(member("settings"), "updatedAt"));
  }
};

TEST_F(ChangeWrapperTest, StampsExactlyTheRecordsWhoseContentChanged) {
  load("{\"transactions\":[" + entry("a", "Corner Shop") + "," + entry("b", "Bakery") + "," +
       entry("c", "Corner Shop") + "]}");
  // The same content saved again is no change.
  run("transactions", R"({"op":"update","id":"b","type":"payment","method":"card",
      "date":"2026-12-01","amount":10,"category":"groceries"})");
  EXPECT_EQ(updatedAt("transactions", "b"), kOld);

  // One operation changing two entries gives both the same stamp; the third keeps its own.
  moveClock(5000);
  const json::Document result =
      run("payees", R"({"op":"merge","from":["Corner Shop"],"to":"Corner Store"})");
  EXPECT_EQ(json::numberMember(result, "updated"), 2);
  EXPECT_EQ(updatedAt("transactions", "a"), "2026-12-15T10:00:05.000Z");
  EXPECT_EQ(updatedAt("transactions", "c"), "2026-12-15T10:00:05.000Z");
  EXPECT_EQ(updatedAt("transactions", "b"), kOld);
  EXPECT_EQ(settingsUpdatedAt(), "");
}

TEST_F(ChangeWrapperTest, StampsNewRecordsAndTheSettingsWhenTheyChange) {
  run("transactions", R"({"op":"create","type":"income","method":"card","date":"2026-12-02",
      "amount":5,"category":"salary"})");
  EXPECT_EQ(updatedAt("transactions", countedId(1)), kNow);
  EXPECT_EQ(settingsUpdatedAt(), "");

  run("settings", R"({"locale":"en-US"})"); // already so
  EXPECT_EQ(settingsUpdatedAt(), "");
  moveClock(1000);
  run("settings", R"({"locale":"de-DE"})");
  EXPECT_EQ(settingsUpdatedAt(), "2026-12-15T10:00:01.000Z");
}

// The wrapper remembers fingerprints between operations; a write by another program in between
// must not leave it comparing against what it remembered from before.
TEST_F(ChangeWrapperTest, SeesChangesAnotherProgramStoredInBetween) {
  load("{\"transactions\":[" + entry("a", "Shop") + "]}");
  run("settings", R"({"locale":"de-DE"})");
  {
    storage::DeviceStorage other(dataDirectory());
    json::Document document = other.documents().loadDB();
    json::Value& stored = document["transactions"][0];
    json::setMember(stored, "payee", "Market", document.GetAllocator());
    other.documents().saveDB(document);
  }
  moveClock(1000);
  // Saving what the other program stored is no change.
  run("transactions", R"({"op":"update","id":"a","type":"payment","method":"card",
      "date":"2026-12-01","amount":10,"category":"groceries","payee":"Market"})");
  EXPECT_EQ(updatedAt("transactions", "a"), kOld);
}

TEST_F(ChangeWrapperTest, AFailedOperationStoresNothingAndTheNextOneStillStamps) {
  load("{\"transactions\":[" + entry("a", "Shop") + "]}");
  expectRefused("transactions", R"({"op":"update","id":"a","type":"payment","method":"card",
      "date":"not a date","amount":10})",
                "A valid date (YYYY-MM-DD) is required.", "date");
  run("transactions", R"({"op":"update","id":"a","type":"payment","method":"card",
      "date":"2026-12-03","amount":10,"category":"groceries"})");
  EXPECT_EQ(updatedAt("transactions", "a"), kNow);
}

TEST_F(ChangeWrapperTest, MarksBankFeedEntriesThatWentAway) {
  load("{\"transactions\":[" + entry("a", "Shop", R"("importKey":"plaid:acct:1",)") + "," +
       entry("b", "Fund", R"("importKey":"plaid:itx:9",)") + "," +
       entry("c", "Shop", R"("importKey":"csv:row:3",)") + "]}");
  for (std::string_view id : {"a", "b", "c"})
    run("transactions", R"({"op":"delete","id":")" + std::string(id) + "\"}");
  EXPECT_EQ(text(member("plaidRemovedImports")),
            R"([{"importKey":"plaid:acct:1","removedAt":"2026-12-15T10:00:00.000Z"}])");
}

// The first operation after the household was opened learns what it needs from the stored rows:
// a key another entry still carries has not gone away.
TEST_F(ChangeWrapperTest, AKeyAnotherEntryStillCarriesIsNotMarked) {
  load("{\"transactions\":[" + entry("a", "Shop", R"("importKey":"plaid:acct:7",)") + "," +
       entry("b", "Shop", R"("importKey":"plaid:acct:7",)") + "]}");
  run("transactions", R"({"op":"delete","id":"a"})");
  const json::Document markers = member("plaidRemovedImports");
  EXPECT_TRUE(markers.IsNull() || markers.Empty()) << text(markers);
  run("transactions", R"({"op":"delete","id":"b"})");
  EXPECT_EQ(text(member("plaidRemovedImports")),
            R"([{"importKey":"plaid:acct:7","removedAt":"2026-12-15T10:00:00.000Z"}])");
}

// A stored household of an older schema loads migrated; what migration alone changed is not
// taken for a change of the operation.
TEST_F(ChangeWrapperTest, WhatMigrationChangedIsNotStamped) {
  load("{\"version\":2,\"transactions\":[" + entry("a", "Shop", R"("group":" Food ",)") + "," +
       entry("b", "Bakery") + "]}");
  run("transactions", R"({"op":"update","id":"b","type":"payment","method":"card",
      "date":"2026-12-03","amount":10,"category":"groceries"})");
  EXPECT_EQ(updatedAt("transactions", "b"), kNow);
  EXPECT_EQ(updatedAt("transactions", "a"), kOld);
  EXPECT_EQ(json::stringMember(record("transactions", "a"), "group"), "food");
}

TEST_F(ChangeWrapperTest, KeepsTheNewest2000Markers) {
  std::string markers;
  for (int index = 0; index < 2000; ++index) {
    const std::string month = index < 1000 ? "02" : "01";
    markers += (index ? "," : "") + std::string(R"({"importKey":"plaid:old:)") +
               std::to_string(index) + R"(","removedAt":"2026-)" + month + R"(-01T00:00:00.000Z"})";
  }
  load("{\"plaidRemovedImports\":[" + markers + "],\"transactions\":[" +
       entry("a", "Shop", R"("importKey":"plaid:acct:1",)") + "]}");
  run("transactions", R"({"op":"delete","id":"a"})");
  const json::Document kept = member("plaidRemovedImports");
  ASSERT_EQ(kept.Size(), 2000u);
  // One of the oldest (January) went; the order of the rest is kept, the new marker last.
  EXPECT_EQ(json::stringMember(kept[0], "importKey"), "plaid:old:0");
  EXPECT_EQ(json::stringMember(kept[1000], "importKey"), "plaid:old:1001");
  EXPECT_EQ(json::stringMember(kept[1999], "importKey"), "plaid:acct:1");
}

} // namespace
} // namespace quorrel::operations::testing
