// The object store's keys, the replica slots and the local key-value storage.
#include "client/core/storage/key_value_store.h"
#include "client/core/storage/replica.h"
#include "storage_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::storage {
namespace {

// Checks the object store, the replica and local storage by opening a DeviceStorage on the test's
// own data directory, writing through one interface and reading the result back, sometimes through
// another. Object values are JSON and are compared as text, so member order and number form count.
// The replica writes into the same object store under keys that begin with "sync:", which lets a
// test inspect its slots from below. SQL run on a second connection provokes a write failure
// halfway through an update.
class KeyValueStoreTest : public testing::StorageTest {};

TEST_F(KeyValueStoreTest, KeepsJsonValuesByKey) {
  DeviceStorage storage(dataDirectory());
  KeyValueStore& kv = storage.objects();
  EXPECT_FALSE(kv.get("kept:a").has_value());
  kv.put("kept:a", json::parse(R"({"acctId":"a","db":{"version":3},"extra":[1,"2"]})"));
  kv.put("zk:wrappedDek", json::parse(R"("c2VjcmV0")"));
  EXPECT_EQ(json::stringify(*kv.get("kept:a")),
            R"({"acctId":"a","db":{"version":3},"extra":[1,"2"]})");
  EXPECT_TRUE(kv.has("zk:wrappedDek"));
  // A put on a key already present replaces the value, even one of another JSON type.
  kv.put("zk:wrappedDek", json::Value(4.0));
  EXPECT_EQ(json::stringify(*kv.get("zk:wrappedDek")), "4");
  kv.del("zk:wrappedDek");
  // Deleting an absent key must pass quietly, since an exception here would fail the test.
  kv.del("never:there");
  EXPECT_FALSE(kv.has("zk:wrappedDek"));
}

TEST_F(KeyValueStoreTest, PrefixLookUpsMatchThePrefixLiterallyAndOnlyIt) {
  DeviceStorage storage(dataDirectory());
  KeyValueStore& kv = storage.objects();
  for (const char* key : {"offline:store:1", "offline:store:2", "offline:storf", "offline:accounts",
                          "a%b", "aXb", "a_c", "abc", "\xff\xff",
                          "\xff\xff"
                          "z",
                          "kept:"})
    kv.put(key, json::Value(true));
  // The vectors are compared element by element, so the order of the keys counts too. A prefix of
  // 0xff bytes has no successor to serve as an upper bound for a range search, and a key equal to
  // its prefix, such as "kept:", is a match.
  const struct {
    const char* prefix;
    std::vector<std::string> keys;
  } cases[] = {
      {"offline:store:", {"offline:store:1", "offline:store:2"}},
      {"a%", {"a%b"}}, // no pattern: % is a character
      {"a_", {"a_c"}}, // nor is _
      {"\xff\xff",
       {"\xff\xff", "\xff\xff"
                    "z"}},
      {"kept:", {"kept:"}},
      {"missing", {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.prefix);
    EXPECT_EQ(kv.keys(test.prefix), test.keys);
  }
  EXPECT_EQ(kv.keys().size(), 11u);
}

TEST_F(KeyValueStoreTest, KeysKeptElsewhereAreRefused) {
  DeviceStorage storage(dataDirectory());
  for (const char* key : {"db", "attachment:receipt.pdf", "auth:refreshToken"}) {
    SCOPED_TRACE(key);
    EXPECT_THROW(storage.objects().put(key, json::Value(1.0)), std::invalid_argument);
    EXPECT_THROW(storage.objects().get(key), std::invalid_argument);
  }
}

TEST_F(KeyValueStoreTest, TheReplicaWritesAndClearsItsThreeSlotsTogether) {
  DeviceStorage storage(dataDirectory());
  Replica replica = createReplica(storage.objects());
  EXPECT_FALSE(replica.getBase());
  EXPECT_FALSE(replica.getBaseVersion());
  EXPECT_FALSE(replica.getAcctId());

  replica.setSynced(json::parse(R"({"version":3,"transactions":[]})"), 17, "acct-1");
  EXPECT_EQ(json::stringify(*replica.getBase()), R"({"version":3,"transactions":[]})");
  EXPECT_EQ(replica.getBaseVersion(), 17);
  EXPECT_EQ(replica.getAcctId(), "acct-1");

  // A failure on the last slot leaves all three as they were.
  runSql("CREATE TRIGGER failing BEFORE INSERT ON objects WHEN NEW.key = 'sync:acctId' "
         "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  // The trigger rejects only the account id. Had the earlier writes been kept, the version would
  // now read 18 and the base would have lost its "transactions".
  EXPECT_THROW(replica.setSynced(json::parse(R"({"version":3})"), 18, "acct-2"), StorageError);
  EXPECT_EQ(replica.getBaseVersion(), 17);
  EXPECT_EQ(json::stringify(*replica.getBase()), R"({"version":3,"transactions":[]})");
  runSql("DROP TRIGGER failing");

  replica.setBaseVersion(18);
  EXPECT_EQ(replica.getBaseVersion(), 18);
  replica.clear();
  // Looking for the keys themselves also catches a slot that was emptied but left in place.
  EXPECT_TRUE(storage.objects().keys("sync:").empty());
}

TEST_F(KeyValueStoreTest, LocalStorageKeepsStringsApartFromTheObjectStore) {
  DeviceStorage storage(dataDirectory());
  LocalStorage& local = storage.localStorage();
  local.set(kOnboardingModeKey, "local");
  local.set("quorrel-theme", "dark");
  EXPECT_EQ(local.get(kOnboardingModeKey), "local");
  EXPECT_FALSE(storage.objects().has(kOnboardingModeKey));
  EXPECT_EQ(local.keys("quorrel-"), std::vector<std::string>{"quorrel-theme"});
  local.remove("quorrel-theme");
  EXPECT_FALSE(local.get("quorrel-theme"));
  // The first storage is still open, so the value has to be visible to a second one without
  // waiting for a close.
  DeviceStorage reopened(dataDirectory());
  EXPECT_EQ(reopened.localStorage().get(kOnboardingModeKey), "local");
}

} // namespace
} // namespace quorrel::storage
