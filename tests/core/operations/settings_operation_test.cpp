// The `settings` resource: every key cleaned, the person's fields kept apart, the currencies.
#include "client/core/json_access.h"
#include "client/core/operations/person_settings.h"
#include "tests/core/operations/operations_fixture.h"

#include <string>

namespace quorrel::operations::testing {
namespace {

// Sends settings patches through the dispatcher and reads the result back from storage, either
// from the shared settings member or from one person's entry in userState. Saving a patch changes
// the keys it names and leaves others alone, so steps within a test build on each other.
// Comparisons use exact JSON text, with "absent" standing for a member that was not stored. The
// last two tests follow home and foreign currency into the cash accounts that go with them.
class SettingsOperationTest : public OperationsTest {
protected:
  // The stored settings member after saving `patch`.
  std::string saved(std::string_view patch, std::string_view key) {
    run("settings", patch);
    const json::Document settings = member("settings");
    const json::Value* value = json::member(settings, key);
    return value ? text(*value) : "absent";
  }
  std::string entry(std::string_view userKey = "local") {
    const json::Document state = member("userState");
    const json::Value* person = json::member(state, userKey);
    return person ? text(*person) : "absent";
  }
};

TEST_F(SettingsOperationTest, CleansEachKey) {
  // The patch is sent whole, but only the member named by key is read back. A mismatch in member
  // order fails as well.
  struct Case {
    std::string_view patch;
    std::string_view key;
    std::string_view stored;
  };
  // Keys that clean to the same name are added together: "other-pets" folds into other, so 5 + 2
  // gives 7, and Home and home both hold rent, so 5 + 1 gives 6. Tag buckets are trimmed but keep
  // their case, while categories and groups are lowercased. Numbers are clamped or cut: a horizon
  // of 70.6 becomes 50, a lead of 40.4 days becomes 30 and a count of 2.7 becomes 2. A threshold
  // that is no number falls back to 0.8.
  const Case cases[] = {
      {R"({"categories":[" Food ","ATM","untracked","interest","food",""]})", "categories",
       R"(["food"])"},
      {R"({"incomeCategories":["Interest","atm","untracked"]})", "incomeCategories",
       R"(["interest"])"},
      {R"({"budgets":{" Food ":"10","other-pets":5,"Other":2,"bad":-1,"nan":"x"}})", "budgets",
       R"({"food":10,"other":7})"},
      {R"({"tagBucketBudgets":{" Trips ":1,"Trips":2}})", "tagBucketBudgets", R"({"Trips":3})"},
      {R"({"groupLevelBudgets":{" Home ":1,"home":2}})", "groupLevelBudgets", R"({"home":3})"},
      {R"({"categoryGroups":{"Home":["Rent","other-x"],"home ":["rent","gas"],"empty":[]}})",
       "categoryGroups", R"({"home":["rent","other","gas"]})"},
      {R"({"tagBuckets":{"Fun":[" a ","a",""],"None":[]}})", "tagBuckets", R"({"Fun":["a"]})"},
      {R"({"groupBudgets":{"Home":{"rent":5},"home":{"Rent":1,"gas":2},"x":{}}})", "groupBudgets",
       R"({"home":{"rent":6,"gas":2}})"},
      {R"({"budgetRollover":{"Food":true,"gas":"true"}})", "budgetRollover", R"({"food":true})"},
      {R"({"defaultRate":0})", "defaultRate", "0"},
      {R"({"defaultRate":1.25})", "defaultRate", "1.25"},
      {R"({"locale":"not a locale!"})", "locale", R"("en-US")"},
      {R"({"dashboardHeroMetric":"debt"})", "dashboardHeroMetric", "absent"},
      {R"({"dashboardHeroMetric":"cash"})", "dashboardHeroMetric", R"("cash")"},
      {R"({"ignoredPlaidAccounts":[" a ","a",""]})", "ignoredPlaidAccounts", R"(["a"])"},
      {R"({"categoryRules":[{"id":"r","category":"food"},{"id":"s"}]})", "categoryRules",
       R"([{"id":"r","category":"food"}])"},
      {R"({"learnedCategories":[{"key":"k","category":"c","type":"income","count":2.7},
          {"key":"k","category":"d","type":"income"},{"key":" ","category":"c","type":"income"}]})",
       "learnedCategories",
       R"([{"key":"k","category":"c","type":"income","count":2,"updatedOn":""}])"},
      {R"({"assumptions":{"growthRate":3,"horizonYears":70.6,"targetAmount":0}})", "assumptions",
       R"({"growthRate":1,"inflationRate":0,"monthlyContribution":0,"horizonYears":50})"},
      {R"({"notifications":{"billLeadDays":40.4,"budgetThreshold":"x","push":true}})",
       "notifications",
       R"({"bills":true,"billLeadDays":30,"budgets":true,"budgetThreshold":0.8,"dismissCooldownDays":2,"showAppBadge":true,"push":true,"email":false})"},
      {R"({"unknownKey":1})", "unknownKey", "absent"},
  };
  // One household throughout: a value refused leaves what was stored before.
  for (const Case& test : cases)
    EXPECT_EQ(saved(test.patch, test.key), test.stored) << test.patch;
}

// The person's fields start out in the shared settings, as there is no userState yet. The first
// save moves them into the entry for "local" and applies the patch on top. The nickname is trimmed
// and 3.9 is cut to 3, while the malformed date and the false themeChosen are not stored.
TEST_F(SettingsOperationTest, KeepsThePersonsFieldsInTheirEntry) {
  load(R"({"settings":{"homeCurrency":"USD","walkthroughSeen":true,"lastActiveOn":"2026-12-10"}})");
  const json::Document result = run("settings", R"({"nickname":" Ann ","lastActiveOn":"2026-12-11",
      "loginStreak":3.9,"digestLastShown":"bad","themeChosen":false})");
  EXPECT_EQ(
      entry(),
      R"({"walkthroughSeen":true,"lastActiveOn":"2026-12-11","nickname":"Ann","loginStreak":3})");
  EXPECT_FALSE(json::member(member("settings"), "walkthroughSeen")) << "claimed from settings";
  // The result still shows the nickname among the settings, although it is stored in the person's
  // entry.
  EXPECT_EQ(json::stringMember(result["settings"], "nickname"), "Ann");

  // Dates only move forward; a streak comes only with an accepted date; a blank nickname goes.
  run("settings", R"({"lastActiveOn":"2026-12-01","loginStreak":9,"nickname":"  "})");
  // The date of 1 December lies before the stored 11 December, so it is refused and the streak
  // stays 3 instead of becoming 9.
  EXPECT_EQ(entry(), R"({"walkthroughSeen":true,"lastActiveOn":"2026-12-11","loginStreak":3})");
}

// Once userState exists, the nickname left in settings is hidden from everyone, including u2, who
// has no entry. Only when userState is removed does "Old" show again.
TEST_F(SettingsOperationTest, TheViewOfAClaimedDocumentIgnoresLegacyFields) {
  json::Document document = json::parse(R"({"settings":{"locale":"en-US","nickname":"Old"},
      "userState":{"u1":{"nickname":"Una"}}})");
  json::Allocator allocator;
  EXPECT_EQ(text(viewSettingsFor(document, "u1", allocator)),
            R"({"locale":"en-US","nickname":"Una"})");
  EXPECT_EQ(text(viewSettingsFor(document, "u2", allocator)), R"({"locale":"en-US"})");
  json::removeMember(document, "userState");
  EXPECT_EQ(text(viewSettingsFor(document, "u2", allocator)),
            R"({"locale":"en-US","nickname":"Old"})");
}

// Changing the currency adds a cash account for the new one and switches the old one off without
// deleting it.
TEST_F(SettingsOperationTest, ChangesTheHomeCurrencyOfANewHouseholdOnly) {
  run("settings", R"({"homeCurrency":"EUR"})");
  const json::Document accounts = member("accounts");
  ASSERT_EQ(accounts.Size(), 2u);
  EXPECT_EQ(json::stringMember(accounts[0], "id"), "sys-cash-USD");
  EXPECT_TRUE(json::member(accounts[0], "active")->IsFalse());
  EXPECT_EQ(json::stringMember(accounts[1], "id"), "sys-cash-EUR");
  EXPECT_TRUE(json::member(accounts[1], "active")->IsTrue());
  EXPECT_EQ(json::stringMember(accounts[1], "createdAt"), kNow);

  // One stored transaction is enough to lock the home currency. A patch that repeats the current
  // EUR must still pass, so that the locale sent with it can be saved.
  run("transactions", R"({"op":"create","type":"payment","method":"card","date":"2026-12-01",
      "amount":1,"category":"other"})");
  expectRefused(
      "settings", R"({"homeCurrency":"GBP"})",
      "Cannot change the home currency once transactions, bills, accounts, or goals exist.",
      "homeCurrency");
  run("settings", R"({"homeCurrency":"EUR","locale":"fr-FR"})"); // no change of currency
}

TEST_F(SettingsOperationTest, CurrencyMessages) {
  expectRefused("settings", R"({"homeCurrency":"XYZ"})", "Unknown home currency.");
  expectRefused("settings", R"({"foreignCurrency":"XYZ"})", "Unknown foreign currency.");
  // No home currency is sent here, so the foreign one is compared with the stored USD.
  expectRefused("settings", R"({"foreignCurrency":"USD"})",
                "The foreign currency must differ from the home currency.");
  // Both are new in this patch and must be compared with each other. Against the stored USD, a
  // foreign EUR would pass.
  expectRefused("settings", R"({"foreignCurrency":"EUR","homeCurrency":"EUR"})",
                "The foreign currency must differ from the home currency.");
  run("settings", R"({"foreignCurrency":"EUR"})");
  EXPECT_TRUE(json::member(record("accounts", "sys-cash-EUR"), "active")->IsTrue());
  // Null clears the foreign currency. The cash account stays in the list as inactive, and the
  // check below depends on it still being there.
  run("settings", R"({"foreignCurrency":null})");
  EXPECT_TRUE(json::member(record("accounts", "sys-cash-EUR"), "active")->IsFalse());
}

} // namespace
} // namespace quorrel::operations::testing
