// The fingerprints the change wrapper keeps between operations: marked records are found and
// compared wherever they moved, and bank-feed keys are counted across changes.
#include "client/core/json_access.h"
#include "client/core/operations/household_fingerprints.h"

#include <gtest/gtest.h>
#include <string>

namespace quorrel::operations {
namespace {

constexpr std::string_view kNow = "now";

std::string idOf(int number) {
  return "t" + std::to_string(number);
}

class HouseholdFingerprintsTest : public ::testing::Test {
protected:
  HouseholdFingerprintsTest() : document_(rapidjson::kObjectType) {
    json::Value list(rapidjson::kArrayType);
    for (int number = 0; number < 100; ++number)
      list.PushBack(entry(idOf(number), 1), allocator());
    document_.AddMember("transactions", list, allocator());
    fingerprints_.rebuild(document_);
  }

  json::Allocator& allocator() { return document_.GetAllocator(); }
  json::Value& transactions() { return document_["transactions"]; }

  json::Value entry(const std::string& id, double amount, std::string_view key = {}) {
    json::Value record(rapidjson::kObjectType);
    json::setMember(record, "id", id, allocator());
    json::setMember(record, "amount", amount, allocator());
    if (!key.empty()) json::setMember(record, "importKey", key, allocator());
    return record;
  }

  json::Value* find(const std::string& id) {
    for (json::Value& record : transactions().GetArray())
      if (json::stringMember(record, "id") == id) return &record;
    return nullptr;
  }

  void remove(const std::string& id) {
    touched_.recordWithIdentity("transactions", id);
    for (json::SizeType index = 0; index < transactions().Size(); ++index)
      if (json::stringMember(transactions()[index], "id") == id) {
        transactions().Erase(transactions().Begin() + index);
        return;
      }
  }

  void change(const std::string& id, double amount) {
    touched_.recordWithIdentity("transactions", id);
    json::setMember(*find(id), "amount", amount, allocator());
  }

  void insert(json::SizeType at, json::Value record) {
    touched_.record("transactions", record);
    transactions().PushBack(json::Value(rapidjson::kObjectType), allocator());
    for (json::SizeType index = transactions().Size() - 1; index > at; --index)
      transactions()[index] = transactions()[index - 1];
    transactions()[at] = record;
  }

  std::vector<std::string> update() {
    std::vector<std::string> gone = fingerprints_.update(document_, touched_, kNow, allocator());
    touched_ = storage::TouchedRecords();
    return gone;
  }

  // The ids of the records stamped so far, in list order.
  std::string stamped() {
    std::string ids;
    for (const json::Value& record : transactions().GetArray())
      if (json::member(record, "updatedAt"))
        ids += std::string(json::stringMember(record, "id")) + " ";
    return ids;
  }

  json::Document document_;
  storage::TouchedRecords touched_;
  HouseholdFingerprints fingerprints_;
};

TEST_F(HouseholdFingerprintsTest, FindsMarkedRecordsNearAndFarFromWhereTheyWere) {
  // Three removals move record 50 three places; forty move record 90 beyond the nearby look.
  for (int number : {1, 2, 3})
    remove(idOf(number));
  update();
  change(idOf(50), 2);
  change(idOf(60), 1); // marked, but the same
  update();
  EXPECT_EQ(stamped(), "t50 ");
  for (int number = 4; number < 44; ++number)
    remove(idOf(number));
  update();
  change(idOf(90), 3);
  update();
  EXPECT_EQ(stamped(), "t50 t90 ");
}

TEST_F(HouseholdFingerprintsTest, NewRecordsAnywhereAndDuplicateIdentities) {
  insert(10, entry("new", 1));
  insert(20, entry(idOf(70), 1)); // a second record of an identity, with the same content
  insert(30, entry(idOf(80), 9)); // and one with other content
  touched_.recordWithIdentity("transactions", idOf(70));
  touched_.recordWithIdentity("transactions", idOf(80));
  update();
  EXPECT_EQ(stamped(), "new t80 ");
  // Both records of the identity are found and compared again.
  for (json::Value& record : transactions().GetArray())
    if (json::stringMember(record, "id") == idOf(70))
      json::setMember(record, "amount", 5.0, allocator());
  touched_.recordWithIdentity("transactions", idOf(70));
  update();
  EXPECT_EQ(stamped(), "new t70 t80 t70 ");
}

TEST_F(HouseholdFingerprintsTest, CountsBankFeedKeysAcrossChanges) {
  transactions().PushBack(entry("a", 1, "plaid:1"), allocator());
  transactions().PushBack(entry("b", 1, "plaid:1"), allocator());
  transactions().PushBack(entry("c", 1, "plaid:itx:2"), allocator());
  fingerprints_.rebuild(document_);

  remove("a");
  EXPECT_TRUE(update().empty()) << "b still carries it";
  // The key moves from b to a new entry in one change: it never went away.
  remove("b");
  transactions().PushBack(entry("d", 1, "plaid:1"), allocator());
  touched_.recordWithIdentity("transactions", "d");
  EXPECT_TRUE(update().empty());
  remove("d");
  remove("c");
  EXPECT_EQ(update(), std::vector<std::string>{"plaid:1"});
}

} // namespace
} // namespace quorrel::operations
