// The root load over device storage: redirects, the sign-in rules and the page data.
#include "client/core/routes/root_load.h"
#include "client/core/storage/offline_accounts.h"
#include "household_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::routes {
namespace {

class RootLoadTest : public testing::HouseholdTest {
protected:
  // shown is the household currently on display, which the loader may hand back instead of reading
  // a new one; null means there is none to offer.
  RootLoadResult load(std::string_view path, const operations::FinanceData* shown = nullptr) {
    return loader_.load(path, shown);
  }
  // Turns either outcome into one string, so a test that expects a redirect fails with a readable
  // "(page)" instead of an exception.
  static std::string redirectOf(const RootLoadResult& result) {
    const auto* redirect = std::get_if<RootRedirect>(&result);
    if (!redirect) return "(page)";
    return std::to_string(redirect->status) + " " + redirect->target;
  }
  // Throws if the load ended in a redirect. The reference points into result, so callers keep the
  // result in a local, or copy a member out before the statement ends.
  static const RootPageData& page(const RootLoadResult& result) {
    return std::get<RootPageData>(result);
  }
  // The ended session is a record of its own beside the identity, so the user's details stay
  // readable after the session has ended.
  void storeIdentity(bool ended = false) {
    storage_->objects().put(
        "auth:identity",
        json::parse(R"({"acctId":"acct-1","user":{"id":"u1","email":"sam@example.com"}})"));
    if (ended) storage_->objects().put("auth:ended", json::parse("true"));
  }

  // Declared before loader_, which is built from it; members are destroyed in reverse, so the
  // loader goes first.
  storage::OfflineAccounts offline_{*storage_};
  RootLoader loader_{*storage_, offline_};
};

TEST_F(RootLoadTest, RedirectsEntryRoutesAndUnfinishedHouseholds) {
  EXPECT_EQ(redirectOf(load("/login")), "307 /");
  EXPECT_EQ(redirectOf(load("/start?next=%2Fcalendar")), "307 /");
  // This has to precede any load of another route, since those make the offline accounts ready, as
  // the check further down shows.
  EXPECT_FALSE(offline_.offlineAccountsState().ready) << "entry routes read nothing";

  // Nothing has been stored yet, so the household is empty and its wizard step is the first one,
  // personal.
  EXPECT_EQ(redirectOf(load("/calendar")), "307 /welcome/personal");
  EXPECT_EQ(redirectOf(load("/welcome/personal")), "(page)");
  EXPECT_EQ(redirectOf(load("/privacy")), "(page)");
  EXPECT_TRUE(offline_.offlineAccountsState().ready);

  store(R"({"settings":{"homeCurrency":"USD","setupStep":"encryption"}})");
  EXPECT_EQ(redirectOf(load("/calendar")), "307 /welcome/encryption");

  // One transaction counts as set up: the wizard goes to the dashboard.
  store(R"({"transactions":[{"id":"t1"}]})");
  EXPECT_EQ(redirectOf(load("/welcome/personal")), "307 /");
  EXPECT_EQ(redirectOf(load("/calendar")), "(page)");
}

TEST_F(RootLoadTest, PageDataOfALocalHousehold) {
  store(R"({"settings":{"homeCurrency":"USD","setupComplete":true,"nickname":"Sam"}})");
  const RootLoadResult result = load("/");
  const RootPageData& data = page(result);
  EXPECT_EQ(data.mode, Edition::Local);
  EXPECT_EQ(data.user, nullptr);
  EXPECT_EQ(data.tier, "real");
  EXPECT_FALSE(data.dbUnavailable);
  EXPECT_FALSE(data.documentPending);
  EXPECT_FALSE(data.onboardingGate.inWizard());
  EXPECT_EQ(json::stringMember(data.household.settings(), "nickname"), "Sam");
  // The fixture leaves the key empty; the load itself sets it, and code that later reads the
  // person's settings depends on that.
  EXPECT_EQ(operations::currentUserKey(), "local");
}

TEST_F(RootLoadTest, ASignedInIdentityChoosesThePersonAndTheCloudMode) {
  // The three places disagree on purpose: the shared settings say nothing of set-up, "local" is at
  // the accounts step and u1 is complete. Getting a page for "/" therefore proves that u1's
  // progress was used.
  store(R"({"settings":{"homeCurrency":"USD"},)"
        R"("userState":{"u1":{"setupComplete":true},"local":{"setupStep":"accounts"}}})");
  storeIdentity(/*ended=*/true);
  const RootLoadResult result = load("/");
  const RootPageData& data = page(result);
  EXPECT_EQ(operations::currentUserKey(), "u1");
  EXPECT_EQ(data.mode, Edition::Cloud);
  ASSERT_NE(data.user, nullptr);
  EXPECT_EQ(json::stringMember(*data.user, "email"), "sam@example.com");
  EXPECT_TRUE(data.sessionEnded);
  EXPECT_FALSE(data.onboardingGate.inWizard()) << "the person's own progress";
}

TEST_F(RootLoadTest, AnOpenOfflineAccountOutweighsAStoredIdentity) {
  // The accounts are initialised before one is created. The new account then counts as the open
  // one, without a separate step to open it.
  offline_.initOfflineAccounts();
  offline_.createOfflineAccount("Sam");
  storeIdentity(/*ended=*/true);
  // The household is empty, so "/" would redirect to the wizard and page() would throw; a wizard
  // path gives page data to inspect.
  const RootLoadResult result = load("/welcome/personal");
  const RootPageData& data = page(result);
  EXPECT_EQ(operations::currentUserKey(), "local");
  EXPECT_EQ(data.mode, Edition::Local);
  EXPECT_EQ(data.user, nullptr);
  EXPECT_FALSE(data.sessionEnded);
}

TEST_F(RootLoadTest, ReusesTheHouseholdWhileTheStoredDocumentIsUnchanged) {
  store(R"({"settings":{"homeCurrency":"USD","setupComplete":true}})");
  const operations::FinanceData first = page(load("/")).household;
  const operations::FinanceData second = page(load("/calendar")).household;
  // Comparing addresses, not contents, shows that no second view was built. No shown household was
  // passed, so the loader reused what it kept from the first load.
  EXPECT_EQ(&first.settings(), &second.settings()) << "the same fill, not a new one";

  // A change through the mutation entry point refills the shared household; the next load takes
  // that fill as it stands.
  const operations::MutationOutcome outcome =
      mutations_->postMutation("/api/settings", json::parse(R"({"nickname":"Sam"})"));
  ASSERT_TRUE(outcome.ok);
  const operations::FinanceData shown = household_.data();
  const operations::FinanceData third = page(load("/", &shown)).household;
  EXPECT_EQ(&third.settings(), &shown.settings());
  EXPECT_EQ(json::stringMember(third.settings(), "nickname"), "Sam");

  // Another writer on the same data directory: the load reads its change.
  {
    // A second storage object stands in for another process. It bypasses household_, so shown is
    // now stale, and the load must notice that the stored document changed. The scope closes it
    // before the next load.
    storage::DeviceStorage other(directory_ / "data");
    other.documents().mutateDB([](json::Document& document, storage::TouchedRecords& touched) {
      json::setMember(document["settings"], "locale", "en-GB", document.GetAllocator());
      touched.member("settings");
    });
  }
  const operations::FinanceData fourth = page(load("/", &shown)).household;
  EXPECT_EQ(json::stringMember(fourth.settings(), "locale"), "en-GB");

  // A different person on the same document gets their own view: not set up yet.
  storeIdentity();
  // A public path is needed here: u1 has not finished set-up, so "/" redirects, as the last line
  // checks, and page() would throw.
  const operations::FinanceData fifth = page(load("/privacy", &fourth)).household;
  EXPECT_NE(&fifth.settings(), &fourth.settings());
  EXPECT_EQ(json::stringMember(fifth.settings(), "nickname"), "");
  EXPECT_EQ(redirectOf(load("/", &fifth)), "307 /welcome/personal");
}

TEST(BuildRootLoadTest, TheIdentityCountsOnlyWithAUser) {
  RootLoadInputs inputs;
  inputs.path = "/";
  // The stored record alone selects the cloud mode, while the user, the ended flag and the
  // person's key all need a user. The key is then empty, not "local".
  inputs.signIn.identityStored = true; // an identity record without a user
  inputs.signIn.ended = true;
  // A transaction counts as set up, so "/" yields page data and not a redirect to the wizard.
  inputs.household = testing::household(R"({"transactions":[{"id":"t1"}]})");
  const RootLoadResult result = buildRootLoad(inputs);
  const RootPageData& data = std::get<RootPageData>(result);
  EXPECT_EQ(data.mode, Edition::Cloud);
  EXPECT_EQ(data.user, nullptr);
  EXPECT_FALSE(data.sessionEnded);
  EXPECT_EQ(userKeyFor(inputs.signIn, false), "");
}

} // namespace
} // namespace quorrel::routes
