// The open-time effects written through the settings operation, and the events they record.
#include "client/core/routes/client_effects.h"
#include "household_fixture.h"

#include <gtest/gtest.h>

namespace quorrel::routes {
namespace {

class ClientEffectsTest : public testing::HouseholdTest {
protected:
  // The shared household is read afresh on every call, so a second apply works from whatever the
  // first one's write left there.
  void apply(std::string_view path = "/") { effects_.apply(path, household_.data()); }

  // The base constructor has already built writer_ when this initialiser dereferences it, and
  // effects_ is destroyed before the base destructor resets the writer.
  ClientEffects effects_{*writer_, activity_};
};

// The last visit is the day before the pinned clock's 2026-12-15, so a visit is due on the first
// counted apply: gap 1, and the streak goes from 3 to 4.
constexpr std::string_view kSetUpHousehold =
    R"({"settings":{"homeCurrency":"USD","setupComplete":true,"lastActiveOn":"2026-12-14",)"
    R"("loginStreak":3}})";

TEST_F(ClientEffectsTest, CompletesSetUpOnceWhenDataAlreadyExists) {
  store(R"({"transactions":[{"id":"t1","currency":"USD"}]})");
  // This view predates the write and has no setupComplete, so on its own it still calls for the
  // patch. Passing it in again at the end shows that a stale household does not cause a second
  // write.
  const operations::FinanceData before = household_.data();
  // A wizard path does not count as a visit, which keeps the day's patch out and leaves the
  // completion patch as the one write to compare.
  apply("/welcome/personal");
  EXPECT_EQ(setting("setupComplete"), "true");
  EXPECT_EQ(setting("themeChosen"), "true");
  EXPECT_EQ(setting("walkthroughSeen"), "true");
  // Neither the refilled household nor one read before the write writes it again.
  apply("/welcome/personal");
  effects_.apply("/welcome/personal", before);
  EXPECT_EQ(writer_->patches,
            std::vector<std::string>{
                R"({"setupComplete":true,"themeChosen":true,"walkthroughSeen":true})"});
}

TEST_F(ClientEffectsTest, AdoptsTheForeignCurrencyInUse) {
  // Set-up is already complete and the last visit is today, so the other two effects have nothing
  // to write. USD is the home currency, which leaves EUR as the one foreign currency in use.
  store(R"({"transactions":[{"id":"t1","currency":"USD"},{"id":"t2","currency":"EUR"}],)"
        R"("settings":{"homeCurrency":"USD","foreignCurrency":null,"setupComplete":true,)"
        R"("lastActiveOn":"2026-12-15"}})");
  apply();
  EXPECT_EQ(setting("foreignCurrency"), R"("EUR")");
  EXPECT_TRUE(storage_->documents().loadDB()["accounts"].Size() >= 2) << "an EUR cash account";
  apply();
  EXPECT_EQ(writer_->patches, std::vector<std::string>{R"({"foreignCurrency":"EUR"})"});
}

TEST_F(ClientEffectsTest, RecordsEachDaysVisitOnceWithItsStreak) {
  store(kSetUpHousehold);
  apply("/calendar");
  EXPECT_EQ(setting("lastActiveOn"), R"("2026-12-15")");
  EXPECT_EQ(setting("loginStreak"), "4");
  EXPECT_EQ(effects_.greetingGapDays(), 1);

  apply("/bills"); // the same day: nothing written
  EXPECT_EQ(writer_->patches.size(), 1u);

  // The clock moves to 10:00 UTC on the 16th, one day after the stored 15th, so the streak goes
  // from 4 to 5.
  clock_.advance(kDay);
  apply("/");
  EXPECT_EQ(setting("loginStreak"), "5");

  // From the 16th to the 18th is a gap of 2, which starts the streak again at 1 instead of adding
  // to 5.
  clock_.advance(2 * kDay); // a day missed
  apply("/");
  EXPECT_EQ(setting("lastActiveOn"), R"("2026-12-18")");
  EXPECT_EQ(setting("loginStreak"), "1");
  EXPECT_EQ(effects_.greetingGapDays(), 2);
}

TEST_F(ClientEffectsTest, TheDayIsTheLocalOne) {
  store(kSetUpHousehold);
  // 10:00 plus 13:30 is 23:30 UTC on the 15th, and the zone's 60 minutes make it 00:30 on the
  // 16th. Counted from the 14th the gap is 2; a UTC day would give 1.
  clock_.advance(13 * 3'600'000 + 30 * 60'000); // 23:30 UTC, already the 16th an hour east
  apply();
  EXPECT_EQ(setting("lastActiveOn"), R"("2026-12-16")");
  EXPECT_EQ(effects_.greetingGapDays(), 2);
}

TEST_F(ClientEffectsTest, NoVisitInTheWizardOrOnPublicPages) {
  // The stored day is two weeks old, so a visit would be written if this household counted. It has
  // neither setupComplete nor any records, which keeps it in the wizard.
  store(R"({"settings":{"homeCurrency":"USD","lastActiveOn":"2026-12-01"}})");
  apply("/"); // still in the wizard
  store(kSetUpHousehold);
  apply("/welcome/accounts");
  apply("/terms");
  EXPECT_TRUE(writer_->patches.empty());
}

TEST_F(ClientEffectsTest, AFailedWriteIsIgnoredAndTriedAgainKeepingTheGreeting) {
  store(kSetUpHousehold);
  // The writer notes a patch before refusing it, so patches counts attempts, and the refused one
  // is the first of the two expected at the end.
  writer_->failing = true;
  apply();
  EXPECT_EQ(setting("lastActiveOn"), R"("2026-12-14")");
  // The gap is kept even though storage still holds the 14th, so the greeting does not depend on
  // the write succeeding.
  EXPECT_EQ(effects_.greetingGapDays(), 1);
  writer_->failing = false;
  apply();
  EXPECT_EQ(setting("lastActiveOn"), R"("2026-12-15")");
  EXPECT_EQ(writer_->patches.size(), 2u);
}

TEST_F(ClientEffectsTest, RecordsTheStartOnceAndEveryNavigation) {
  effects_.recordStart();
  effects_.recordStart();
  effects_.recordNavigation("/calendar");
  effects_.recordNavigation("/");
  EXPECT_EQ(activity_.events,
            (std::vector<std::string>{"lifecycle/app-start", "nav/route-change /calendar",
                                      "nav/route-change /"}));
}

} // namespace
} // namespace quorrel::routes
