// Households kept only on this device: one per device, opened, parked, wiped and left.
#include "client/core/clock.h"
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/ids.h"
#include "client/core/json_access.h"
#include "client/core/storage/offline_accounts.h"
#include "storage_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::storage {
namespace {

// Drives OfflineAccounts over a real DeviceStorage with a pinned clock and sequential ids, then
// checks the account state, the keys in the object store and the working document. The open
// household lives in the working document, while a parked one lives under "offline:store:" plus
// its account id. Opening an account moves its parked copy into the working document and parks the
// household that was open. Households are compared as JSON text, so a change to any member shows.
// Some tests write the account list or a cloud identity straight into the object store to set up
// states the account calls don't produce themselves.
constexpr std::int64_t kNow = 1'797'324'600'000;

// Only OfflineAccountError and its subclasses are turned into text, and another exception escapes
// and fails the test. The fixed text for no error makes a missing refusal show up as a readable
// mismatch.
std::string messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const OfflineAccountError& error) {
    return error.what();
  }
  return "(no error)";
}

class OfflineAccountsTest : public testing::StorageTest {
protected:
  // The body runs after all members are built, so the id source takes effect only once the storage
  // and the accounts exist.
  OfflineAccountsTest() : clock_(kNow, 0), scopedClock_(clock_) { setIdSource(&ids_); }
  // The global id source is reset before the members are destroyed, so it never points at a dead
  // ids_.
  ~OfflineAccountsTest() override { setIdSource(nullptr); }

  // Puts data on the device that no account owns yet.
  void addHouseholdData() {
    // The new value uses the document's own allocator because PushBack moves it in without
    // copying. The callback also has to name the record it touched.
    storage_.documents().mutateDB([](json::Document& document, TouchedRecords& touched) {
      json::Value bill(json::parse(R"({"id":"b1","name":"Rent"})"), document.GetAllocator());
      document["bills"].PushBack(bill, document.GetAllocator());
      touched.recordWithIdentity("bills", "b1");
    });
  }

  // A second account, as another edition of the client could have left it.
  void storeSecondAccount(const std::string& parkedDocument) {
    // The list is dereferenced without a check, so an account must have been created before this
    // is called.
    json::Document list = *storage_.objects().get(kOfflineAccountsKey);
    json::Value entry(
        json::parse(R"({"id":"other","username":"Robin","createdAt":"2025-01-01T00:00:00.000Z",)"
                    R"("lastOpenedAt":"2025-02-01T00:00:00.000Z","extra":1})"),
        list.GetAllocator());
    list.PushBack(entry, list.GetAllocator());
    // This goes past accounts_, whose calls must therefore find the entry in the store by
    // themselves. With empty text for the document, the account is listed but has nothing parked.
    storage_.objects().put(kOfflineAccountsKey, list);
    if (!parkedDocument.empty())
      storage_.objects().put("offline:store:other", json::parse(parkedDocument));
  }

  std::string workingText() { return json::stringify(storage_.documents().loadDB()); }
  // The storage in "fresh" lies beside the test's "data" directory and has never been written to,
  // so its document shows what an untouched household looks like.
  std::string freshText() {
    return json::stringify(DeviceStorage(directory_.path() / "fresh").documents().loadDB());
  }

  // Members are built in this order and destroyed in reverse: scopedClock_ needs clock_, and
  // accounts_ needs storage_. The directory belongs to the base class and so outlives them all.
  PinnedClock clock_;
  ScopedClock scopedClock_;
  SequentialIdSource ids_;
  DeviceStorage storage_{dataDirectory()};
  OfflineAccounts accounts_{storage_};
};

TEST_F(OfflineAccountsTest, CreatingTheFirstAccountOpensAFreshHousehold) {
  // Leftovers of a cloud household: they must not count as data that needs naming, and creating
  // the account has to clear them.
  storage_.replica().setSynced(json::parse("{}"), 3, "cloud-1");
  accounts_.initOfflineAccounts();
  EXPECT_TRUE(accounts_.offlineAccountsState().ready);
  EXPECT_FALSE(accounts_.offlineAccountsState().needsMigration);

  const OfflineAccount made = accounts_.createOfflineAccount("  Sam ");
  EXPECT_EQ(made.username, "Sam");
  EXPECT_EQ(made.createdAt, isoTimestamp(kNow));
  EXPECT_EQ(made.lastOpenedAt, made.createdAt);
  const OfflineAccountsState& state = accounts_.offlineAccountsState();
  ASSERT_EQ(state.accounts.size(), 1u);
  EXPECT_EQ(state.currentId, made.id);
  EXPECT_EQ(accounts_.currentOfflineAccountId(), made.id);
  EXPECT_TRUE(storage_.objects().keys("sync:").empty());
  EXPECT_EQ(workingText(), freshText());
}

TEST_F(OfflineAccountsTest, TheEntryPointsKeepOneHouseholdPerDevice) {
  // The check made ahead of time and the exception from creating give the same sentence, here and
  // for the second household below.
  EXPECT_EQ(accounts_.offlineUsernameError("  "), "Pick a username first.");
  EXPECT_EQ(messageOf([&] { accounts_.createOfflineAccount(""); }), "Pick a username first.");
  accounts_.createOfflineAccount("Sam");
  const std::string oneHousehold =
      R"(This device already has an offline account, "Sam". A device keeps one.)";
  // "Robin" is a different name, so the refusal rests on the device already having an account and
  // not on a duplicate username.
  EXPECT_EQ(accounts_.offlineUsernameError("Robin"), oneHousehold);
  EXPECT_EQ(messageOf([&] { accounts_.createOfflineAccount("Robin"); }), oneHousehold);
  EXPECT_EQ(messageOf([&] { accounts_.adoptCurrentData("Robin"); }), oneHousehold);
  EXPECT_EQ(accounts_.offlineAccountsState().accounts.size(), 1u);
}

TEST_F(OfflineAccountsTest, DataAlreadyOnTheDeviceMustBeNamedRatherThanReplaced) {
  addHouseholdData();
  accounts_.initOfflineAccounts();
  EXPECT_TRUE(accounts_.offlineAccountsState().needsMigration);
  const std::string before = workingText();
  EXPECT_EQ(messageOf([&] { accounts_.createOfflineAccount("Sam"); }),
            "Name the data already on this device first.");
  // The refusal must leave no trace: no key under "offline:" and an unchanged working document.
  EXPECT_TRUE(storage_.objects().keys("offline:").empty());
  EXPECT_EQ(workingText(), before);

  // Adopting keeps the bill and marks setup, theme and walkthrough as done in the settings,
  // because this document has no entries per user.
  accounts_.adoptCurrentData("Sam");
  const json::Document adopted = storage_.documents().loadDB();
  EXPECT_EQ(adopted["bills"].Size(), 1u);
  for (const char* flag : {"setupComplete", "themeChosen", "walkthroughSeen"})
    EXPECT_TRUE(json::isTrue(adopted["settings"], flag)) << flag;
  EXPECT_TRUE(accounts_.offlineAccountsState().currentId.has_value());
}

TEST_F(OfflineAccountsTest, AdoptingAClaimedDocumentMarksTheLocalPerson) {
  // An entry in "userState" makes the document a claimed one. The three flags then go into a
  // "local" entry beside "user-9", and the settings stay without them.
  storage_.documents().mutateDB([](json::Document& document, TouchedRecords& touched) {
    json::setMember(
        document, "userState",
        json::Value(json::parse(R"({"user-9":{"nickname":"Al"}})"), document.GetAllocator()),
        document.GetAllocator());
    touched.member("userState");
  });
  accounts_.adoptCurrentData("Sam");
  const json::Document adopted = storage_.documents().loadDB();
  EXPECT_EQ(
      json::stringify(adopted["userState"]),
      R"({"user-9":{"nickname":"Al"},"local":{"setupComplete":true,"themeChosen":true,"walkthroughSeen":true}})");
  EXPECT_FALSE(json::member(adopted["settings"], "setupComplete"));
}

TEST_F(OfflineAccountsTest, OpeningAnotherAccountParksTheOpenOne) {
  const OfflineAccount sam = accounts_.createOfflineAccount("Sam");
  addHouseholdData();
  // Taken after the bill was added, so the parked copy has to hold the latest state of the
  // household and not the one from its creation.
  const std::string samsHousehold = workingText();
  storeSecondAccount(R"({"version":3,"transactions":[{"id":"robins"}]})");
  storage_.replica().setSynced(json::parse("{}"), 1, "cloud-1");

  accounts_.openOfflineAccount("other");
  EXPECT_EQ(storage_.documents().loadDB()["transactions"][0]["id"], "robins");
  EXPECT_EQ(json::stringify(*storage_.objects().get("offline:store:" + sam.id)), samsHousehold);
  // The parked copy is gone once its household is the working document, which leaves a single copy
  // to edit.
  EXPECT_FALSE(storage_.objects().has("offline:store:other"));
  EXPECT_TRUE(storage_.objects().keys("sync:").empty());
  const OfflineAccountsState& state = accounts_.offlineAccountsState();
  EXPECT_EQ(state.currentId, "other");
  EXPECT_EQ(accounts_.currentOfflineAccountId(), "other");
  // The entry keeps its place in the list, and its last opening moves from the stored February
  // 2025 to the pinned time.
  EXPECT_EQ(state.accounts[1].lastOpenedAt, isoTimestamp(kNow));
  // Unknown fields of an entry survive the rewrite of the list.
  EXPECT_NE(json::stringify(*storage_.objects().get(kOfflineAccountsKey)).find(R"("extra":1)"),
            std::string::npos);

  // Parked again as it was loaded, migrated.
  const std::string robinsHousehold = workingText();
  // Going back completes the round trip: Sam's household returns unchanged and Robin's is parked
  // in turn.
  accounts_.openOfflineAccount(sam.id);
  EXPECT_EQ(workingText(), samsHousehold);
  EXPECT_EQ(json::stringify(*storage_.objects().get("offline:store:other")), robinsHousehold);
}

TEST_F(OfflineAccountsTest, OpeningFailsWithoutChangesWhileACloudSignInIsStored) {
  const OfflineAccount sam = accounts_.createOfflineAccount("Sam");
  storeSecondAccount("");
  storage_.objects().put(kAuthIdentityKey, json::parse(R"({"acctId":"cloud-1","user":"sam"})"));
  const std::string before = workingText();
  EXPECT_EQ(messageOf([&] { accounts_.openOfflineAccount("other"); }),
            "Another household is open on this device.");
  // The same call is also checked for its type, which callers can catch separately from other
  // account errors.
  EXPECT_THROW(accounts_.openOfflineAccount("other"), HouseholdOpenHereError);
  EXPECT_EQ(workingText(), before);
  EXPECT_EQ(accounts_.offlineAccountsState().currentId, sam.id);
  // Nothing was parked, so the refusal left the open household where it was.
  EXPECT_FALSE(storage_.objects().has("offline:store:" + sam.id));
  // The open account opens at once, identity or not.
  EXPECT_NO_THROW(accounts_.openOfflineAccount(sam.id));
  // The identity is still stored, yet an unknown id gets its own message, so that answer takes
  // precedence over the open cloud household.
  EXPECT_EQ(messageOf([&] { accounts_.openOfflineAccount("nobody"); }),
            "No such offline account on this device.");
}

TEST_F(OfflineAccountsTest, OnlyAnAccountThatIsNotOpenCanBeDeleted) {
  const OfflineAccount sam = accounts_.createOfflineAccount("Sam");
  // The parked document gives the deletion something to remove besides the list entry.
  storeSecondAccount(R"({"version":3})");
  EXPECT_EQ(messageOf([&] { accounts_.deleteOfflineAccount(sam.id); }),
            "Switch to another account before deleting this one.");
  EXPECT_EQ(messageOf([&] { accounts_.deleteOfflineAccount("nobody"); }),
            "No such offline account on this device.");
  accounts_.deleteOfflineAccount("other");
  EXPECT_FALSE(storage_.objects().has("offline:store:other"));
  ASSERT_EQ(accounts_.offlineAccountsState().accounts.size(), 1u);
  EXPECT_EQ(accounts_.offlineAccountsState().accounts[0].id, sam.id);
}

TEST_F(OfflineAccountsTest, WipingLeavesNothingOfTheOpenHousehold) {
  const OfflineAccount sam = accounts_.createOfflineAccount("Sam");
  addHouseholdData();
  storage_.attachments().put("2026/receipt.pdf", std::vector<std::uint8_t>{1, 2},
                             "application/pdf");
  storage_.replica().setSynced(json::parse("{}"), 1, "cloud-1");
  // A stale parked copy of the open account itself. Together with the bill, the attachment and the
  // replica slots it fills each place the wipe has to empty.
  storage_.objects().put("offline:store:" + sam.id, json::parse("{}"));

  accounts_.wipeCurrentOfflineAccount();
  EXPECT_TRUE(storage_.attachments().list().empty());
  EXPECT_TRUE(storage_.objects().keys("offline:store:").empty());
  EXPECT_TRUE(storage_.objects().keys("sync:").empty());
  EXPECT_FALSE(storage_.objects().has(kOfflineCurrentKey));
  EXPECT_TRUE(accounts_.offlineAccountsState().accounts.empty());
  EXPECT_FALSE(accounts_.currentOfflineAccountId());
  EXPECT_EQ(workingText(), freshText());
}

TEST_F(OfflineAccountsTest, SigningOutParksTheHouseholdAndSuggestsItNextTime) {
  // The edition in the state follows this key: "local" yields ChosenEdition::Local, and signing
  // out removes the key, which yields None.
  storage_.localStorage().set(kOnboardingModeKey, "local");
  const OfflineAccount sam = accounts_.createOfflineAccount("Sam");
  EXPECT_EQ(accounts_.offlineAccountsState().chosenEdition, ChosenEdition::Local);
  addHouseholdData();
  const std::string household = workingText();

  accounts_.signOutOfOfflineAccount();
  EXPECT_EQ(json::stringify(*storage_.objects().get("offline:store:" + sam.id)), household);
  // Signing out puts a fresh document in place after parking, so the next user of the device
  // doesn't see Sam's bill.
  EXPECT_EQ(workingText(), freshText());
  const OfflineAccountsState& state = accounts_.offlineAccountsState();
  EXPECT_FALSE(state.currentId);
  EXPECT_EQ(state.suggestedId, sam.id);
  EXPECT_EQ(state.chosenEdition, ChosenEdition::None);
  EXPECT_FALSE(storage_.localStorage().get(kOnboardingModeKey));
  EXPECT_FALSE(accounts_.currentOfflineAccountId());

  accounts_.openOfflineAccount(sam.id);
  EXPECT_EQ(workingText(), household);
}

TEST_F(OfflineAccountsTest, LeavingForTheCloudLinksTheParkedAccountToIt) {
  const OfflineAccount sam = accounts_.createOfflineAccount("Sam");
  addHouseholdData();
  const std::string household = workingText();
  accounts_.leaveOfflineAccountForCloud("cloud-7");
  EXPECT_EQ(workingText(), household); // left for the caller
  // Unlike signing out, leaving for the cloud keeps the household in both places, as the working
  // document and as the parked copy.
  EXPECT_TRUE(storage_.objects().has("offline:store:" + sam.id));
  EXPECT_FALSE(accounts_.offlineAccountsState().currentId);
  EXPECT_EQ(accounts_.offlineAccountsState().accounts[0].linkedAcctId, "cloud-7");

  accounts_.suggestReturnTo("cloud-7");
  EXPECT_EQ(accounts_.offlineAccountsState().suggestedId, sam.id);
  // No account is linked to "cloud-8", so the call clears the earlier suggestion instead of
  // keeping it.
  accounts_.suggestReturnTo("cloud-8");
  EXPECT_FALSE(accounts_.offlineAccountsState().suggestedId);
}

TEST_F(OfflineAccountsTest, AccountsArePreferredSuggestedFirstThenByLastUse) {
  // The dates to compare are March for a, June for b and September for c, which gives "cba". The
  // plain string at the end is no account and has to be skipped without failing the load.
  storage_.objects().put(kOfflineAccountsKey, json::parse(R"([
    {"id":"a","username":"A","createdAt":"2025-01-01T00:00:00.000Z","lastOpenedAt":"2025-03-01T00:00:00.000Z","linkedAcctId":"cloud-2"},
    {"id":"b","username":"B","createdAt":"2025-06-01T00:00:00.000Z","lastOpenedAt":""},
    {"id":"c","username":"C","createdAt":"2025-01-01T00:00:00.000Z","lastOpenedAt":"2025-09-01T00:00:00.000Z"},
    "not an account"])"));
  accounts_.initOfflineAccounts();
  const auto order = [&] {
    std::string ids;
    for (const OfflineAccount& account : accounts_.accountsByPreference())
      ids += account.id;
    return ids;
  };
  EXPECT_EQ(order(), "cba"); // b was never opened: its creation counts
  // Account a is linked to "cloud-2" and moves to the front although it was used longest ago. The
  // other two keep their order by date.
  accounts_.suggestReturnTo("cloud-2");
  EXPECT_EQ(order(), "acb");
}

TEST_F(OfflineAccountsTest, ACloudSignInMeansNoDataNeedsNaming) {
  // The same data without an identity asks for migration in an earlier test, so the stored sign-in
  // alone makes the difference here.
  addHouseholdData();
  storage_.objects().put(kAuthIdentityKey, json::parse(R"({"acctId":"cloud-1"})"));
  accounts_.initOfflineAccounts();
  EXPECT_TRUE(accounts_.offlineAccountsState().ready);
  EXPECT_FALSE(accounts_.offlineAccountsState().needsMigration);
  EXPECT_FALSE(accounts_.offlineAccountsState().currentId);
}

} // namespace
} // namespace quorrel::storage
