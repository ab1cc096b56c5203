// Migration repairs and upgrades documents without losing what it does not know.
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/migrate.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Parses a text, migrates it and prints it, so that tests can compare whole documents, member
// order included, or parse the result again to look at single members. The tests show missing or
// broken members being replaced, version 1 being stepped up to 3, and cash accounts being renamed,
// switched on or off and merged, while unknown members stay. A document of version 4 goes through
// the repairs but not through the version steps.
std::string migrated(const std::string& text) {
  json::Document document = json::parse(text);
  migrate(document, document.GetAllocator());
  return json::stringify(document);
}

// The account that migration adds when the home currency is USD. Its createdAt is the epoch and
// not the current time, so the text can be compared as it is.
const std::string kUsdCash =
    R"({"id":"sys-cash-USD","name":"USD - Cash","kind":"cash","openingBalance":0,"currency":"USD",)"
    R"("active":true,"createdAt":"1970-01-01T00:00:00.000Z"})";

TEST(Migrate, NothingOrAnEmptyObjectBecomesTheDefaultDocumentWithItsCashAccount) {
  // The version is written last, after the repairs.
  json::Document defaults = DEFAULT_DB();
  json::Value& accounts = defaults["accounts"];
  json::Document cash = json::parse(kUsdCash);
  // The account is copied with the allocator of defaults, because a value must live in the memory
  // of the document that holds it; cash has its own.
  accounts.PushBack(json::Value(cash, defaults.GetAllocator()), defaults.GetAllocator());
  // Taking version out and adding it again moves it behind the other members. The comparison is of
  // text, so its place counts.
  json::removeMember(defaults, "version");
  defaults.AddMember("version", 3, defaults.GetAllocator());
  EXPECT_EQ(migrated("{}"), json::stringify(defaults));
  json::Document nothing; // null: no document at all
  // Unlike an empty object, a null document becomes exactly the default one: no cash account is
  // added and version keeps its original place.
  migrate(nothing, nothing.GetAllocator());
  EXPECT_EQ(json::stringify(nothing), json::stringify(DEFAULT_DB()));
}

TEST(Migrate, RepairsSettingsMemberByMember) {
  // Each member is broken in its own way: empty text for the currency and the locale, text for a
  // list, an array for an object and text for a number.
  const std::string out = migrated(
      R"({"version":3,"settings":{"homeCurrency":"","categories":"x","budgets":[],"defaultRate":"2",)"
      R"("locale":"","theme":"dark"}})");
  json::Document document = json::parse(out);
  const json::Value& settings = document["settings"];
  EXPECT_EQ(json::stringMember(settings, "homeCurrency"), "USD");
  // The categories were not an array and incomeCategories was absent; both are filled in, with 20
  // and 15 entries.
  EXPECT_EQ(settings["categories"].Size(), 20u);
  EXPECT_EQ(settings["incomeCategories"].Size(), 15u);
  EXPECT_TRUE(settings["budgets"].IsObject());
  EXPECT_TRUE(settings["foreignCurrency"].IsNull());
  // The text "2" is not converted: a rate that is not a number becomes 0.
  EXPECT_EQ(json::numberMember(settings, "defaultRate"), 0);
  EXPECT_EQ(json::stringMember(settings, "locale"), "en-US");
  EXPECT_EQ(json::stringMember(settings, "theme"), "dark");     // unknown members survive
  EXPECT_EQ(json::member(settings, "categoryGroups"), nullptr); // only "missing settings" gets them
}

TEST(Migrate, NonObjectSettingsAreReplacedLikeMissingOnes) {
  json::Document document = json::parse(migrated(R"({"settings":"broken"})"));
  EXPECT_TRUE(document["settings"].IsObject());
  EXPECT_EQ(json::stringMember(document["settings"], "homeCurrency"), "USD");
}

TEST(Migrate, StepsUpFromVersionOne) {
  const std::string out = migrated(
      R"({"version":1,"transactions":[{"id":"t","group":"  Food ","x":1}],)"
      R"("bills":[{"id":"b","group":""}],"settings":{"homeCurrency":"EUR",)"
      R"("groupBuckets":{},"tagBuckets":{},"tagBucketBudgets":{},"groupBucketBudgets":{},)"
      R"("categoryBuckets":{"keep":["a"]},)"
      R"("categoryGroups":{"Food":["dining","groceries"]," food ":["groceries","snacks"],"":["x"],"bad":3},)"
      R"("groupBudgets":{"Food":{"dining":10}," FOOD":{"dining":20,"snacks":5},"n":1},)"
      R"("groupLevelBudgets":{"Food":100,"food":200}}})");
  json::Document document = json::parse(out);
  const json::Value& settings = document["settings"];
  EXPECT_EQ(json::numberMember(document, "version"), 3);
  // These four are dropped by the version steps, while categoryBuckets, close to them in name, has
  // to survive.
  for (const char* gone : {"groupBuckets", "tagBuckets", "tagBucketBudgets", "groupBucketBudgets"})
    EXPECT_EQ(json::member(settings, gone), nullptr) << gone;
  EXPECT_NE(json::member(settings, "categoryBuckets"), nullptr);
  // Group names are trimmed and put in lower case, so "Food" and " food " become one group. Their
  // lists are joined without repeating groceries; the empty name and the entry that is not a list
  // are dropped.
  EXPECT_EQ(json::stringify(settings["categoryGroups"]),
            R"({"food":["dining","groceries","snacks"]})");
  // When two spellings meet, the first value wins: dining stays 10 and not 20, and snacks is added
  // with 5. The entry that is not an object is dropped.
  EXPECT_EQ(json::stringify(settings["groupBudgets"]), R"({"food":{"dining":10,"snacks":5}})");
  // The same rule keeps 100 and drops 200.
  EXPECT_EQ(json::stringify(settings["groupLevelBudgets"]), R"({"food":100})");
  EXPECT_EQ(json::stringify(document["transactions"]), R"([{"id":"t","group":"food","x":1}])");
  // An empty group is left as it is, not removed.
  EXPECT_EQ(json::stringify(document["bills"]), R"([{"id":"b","group":""}])");
  EXPECT_EQ(
      json::stringify(document["accounts"]),
      R"([{"id":"sys-cash-EUR","name":"EUR - Cash","kind":"cash","openingBalance":0,"currency":"EUR",)"
      R"("active":true,"createdAt":"1970-01-01T00:00:00.000Z"}])");
}

TEST(Migrate, NewerSchemaKeepsItsVersionButIsStillRepaired) {
  json::Document document = json::parse(migrated(
      R"({"version":4,"settings":{"groupBuckets":{},"categoryGroups":{"Food":["dining"]}},"future":[1]})"));
  EXPECT_EQ(json::numberMember(document, "version"), 4);
  EXPECT_TRUE(document["transactions"].IsArray());
  // The older version steps were skipped: groupBuckets is still there and Food keeps its capital,
  // although the transactions array and the cash account were added.
  EXPECT_NE(json::member(document["settings"], "groupBuckets"), nullptr);
  EXPECT_NE(json::member(document["settings"]["categoryGroups"], "Food"), nullptr);
  EXPECT_EQ(json::stringify(document["accounts"]), "[" + kUsdCash + "]");
  EXPECT_EQ(json::stringify(document["future"]), "[1]");
}

TEST(Migrate, CashAccountsAreRenamedActivatedAndMerged) {
  json::Document document = json::parse(migrated(
      R"({"version":3,"settings":{"homeCurrency":"USD","foreignCurrency":"EUR"},"accounts":[)"
      R"({"id":"c1","name":"Wallet","kind":"cash","openingBalance":10,"currency":"USD","active":true,"createdAt":"2024-01-01T00:00:00.000Z"},)"
      R"({"id":"c2","name":"Wallet 2","kind":"cash","openingBalance":5,"currency":"USD","active":true,"createdAt":"2024-02-01T00:00:00.000Z","extra":1},)"
      R"({"id":"g","name":"Old","kind":"cash","openingBalance":0,"currency":"GBP","active":true},)"
      R"({"id":"e","name":"Euros","kind":"cash","openingBalance":3,"currency":"EUR","active":false}],)"
      R"("transactions":[{"id":"t1","accountId":"c2"},{"id":"t2","accountId":"c1"}],)"
      R"("bills":[{"id":"b","accountId":"c2"}],"goals":[{"id":"g1","accountId":"c2"}],)"
      R"("transfers":[{"id":"x","fromAccountId":"c2","toAccountId":"e"}]})"));
  // The older c1 takes in c2, so its balance is 10 + 5 = 15, and c2 disappears with its extra
  // member. GBP is neither the home nor the foreign currency and is switched off; EUR is the
  // foreign one and is switched on. All three get the name of their currency.
  EXPECT_EQ(
      json::stringify(document["accounts"]),
      R"([{"id":"c1","name":"USD - Cash","kind":"cash","openingBalance":15,"currency":"USD","active":true,"createdAt":"2024-01-01T00:00:00.000Z"},)"
      R"({"id":"g","name":"GBP - Cash","kind":"cash","openingBalance":0,"currency":"GBP","active":false},)"
      R"({"id":"e","name":"EUR - Cash","kind":"cash","openingBalance":3,"currency":"EUR","active":true}])");
  EXPECT_EQ(json::stringify(document["transactions"]),
            R"([{"id":"t1","accountId":"c1"},{"id":"t2","accountId":"c1"}])");
  // References in bills, goals and transfers have to follow the merge as well, or they would name
  // an account that is gone.
  EXPECT_EQ(json::stringMember(document["bills"][0], "accountId"), "c1");
  EXPECT_EQ(json::stringMember(document["goals"][0], "accountId"), "c1");
  // Only the sending side named c2; e survives the merge, so the receiving side keeps its id.
  EXPECT_EQ(json::stringify(document["transfers"]),
            R"([{"id":"x","fromAccountId":"c1","toAccountId":"e"}])");
}

// The first cash account of the home currency is made active before the merge, so the oldest wins.
TEST(Migrate, FirstHomeCashAccountIsReactivatedAndSurvives) {
  json::Document document = json::parse(migrated(
      R"({"accounts":[)"
      R"({"id":"old","kind":"cash","openingBalance":1,"currency":"USD","active":false,"createdAt":"2020-01-01T00:00:00.000Z"},)"
      R"({"id":"new","kind":"cash","openingBalance":2,"currency":"USD","active":true,"createdAt":"2025-01-01T00:00:00.000Z"}]})"));
  ASSERT_EQ(document["accounts"].Size(), 1u);
  EXPECT_EQ(json::stringMember(document["accounts"][0], "id"), "old");
  // The balances are added, 1 + 2 = 3, so the merge loses no money whichever account survives.
  EXPECT_EQ(json::numberMember(document["accounts"][0], "openingBalance"), 3);
  EXPECT_TRUE(json::isTrue(document["accounts"][0], "active"));
}

} // namespace
} // namespace quorrel
