// The payload the confirm step sends, and the settings an import leaves behind.
#include "client/core/json_access.h"
#include "client/money/import/import_commit.h"
#include "client/money/import/import_profiles.h"
#include "review_household.h"

#include <gtest/gtest.h>

namespace quorrel::statement {
namespace {

using testing::householdText;
using testing::noRules;
using testing::row;
using testing::TestHousehold;

TEST(ImportPlan, DraftsForTheIncludedRows) {
  TestHousehold household(householdText());
  // This row differs from the first in being pending, in euros and in having a payee apart from
  // its description. Its draft carries the pending flag and no accountId.
  ParsedRow pending = row("2024-03-02", "Hotel", -90, "EUR");
  pending.pending = true;
  pending.payee = "Grand Hotel";
  // The rows are edited after they are computed, as the person does in the review. The third is
  // left out, so the plan holds two drafts.
  auto rows =
      computeReviewRows({row("2024-03-01", "Shop", -5), pending, row("2024-03-03", "Pay", 100)},
                        household.review, noRules(), "checking");
  rows[2].include = false;
  rows[0].category = "groceries";
  const ImportPlan plan =
      planImport(rows, household.review, "checking", StatementBalance{50, "2024-03-31"});
  ASSERT_TRUE(plan.error.empty());
  // Comparing the whole text also fixes the order of the members. A row of -5 becomes a payment
  // with the positive amount 5, while its import key keeps the sign.
  EXPECT_EQ(
      json::stringify(plan.payload),
      R"({"drafts":[)"
      R"({"type":"payment","method":"card","date":"2024-03-01","currency":"USD","category":"groceries","importKey":"csv:2024-03-01|-5|shop","note":"Shop","amount":5,"accountId":"checking"},)"
      R"({"type":"payment","method":"card","date":"2024-03-02","currency":"EUR","category":"other","importKey":"csv:2024-03-02|-90|hotel","payee":"Grand Hotel","note":"Hotel","amount":90,"pending":true}],)"
      R"("transferDrafts":[],"reconcile":{"accountId":"checking","balance":50,"date":"2024-03-31"},"supersededTransactionIds":[]})");
  EXPECT_EQ(plan.transactions, 2u);
  EXPECT_TRUE(plan.reconciles);
}

// The statement's date decides: for checking, 2024-01-31 still reconciles and the day before does
// not. Savings accepts even a date in 2000.
TEST(ImportPlan, ReconcilesOnlyFromTheLastReconciliationOn) {
  TestHousehold household(householdText());
  const auto rows =
      computeReviewRows({row("2024-01-20", "Shop", -5)}, household.review, noRules(), "checking");
  EXPECT_TRUE(
      planImport(rows, household.review, "checking", StatementBalance{1, "2024-01-31"}).reconciles);
  EXPECT_FALSE(
      planImport(rows, household.review, "checking", StatementBalance{1, "2024-01-30"}).reconciles);
  EXPECT_TRUE(
      planImport(rows, household.review, "savings", StatementBalance{1, "2000-01-01"}).reconciles);
  // A missing account comes back as a message in the plan, so callers have to look at error before
  // they use the payload.
  EXPECT_EQ(planImport(rows, household.review, "", std::nullopt).error,
            "Choose which account this statement is for.");
}

TEST(ImportPlan, AtmAndTransferRows) {
  // The household already knows the other side of two rows: a deposit of 200 on savings, one day
  // before the row of -200, and a recorded transfer of 75, two days after the row of -75.
  TestHousehold household(householdText(
      R"([{"id":"dep","type":"income","amount":200,"currency":"USD","date":"2024-03-04","accountId":"savings","importKey":"csv:x"}])",
      R"([{"id":"t1","fromAccountId":"checking","toAccountId":"savings","amount":75,"currency":"USD","date":"2024-03-08"}])"));
  auto rows =
      computeReviewRows({row("2024-03-01", "ATM 1", -60), row("2024-03-05", "To savings", -200),
                         row("2024-03-06", "To savings again", -75)},
                        household.review, noRules(), "checking");
  // The plan stops at the first row that lacks a detail, so the errors appear one at a time as the
  // rows are filled in.
  rows[0].isAtm = true;
  EXPECT_EQ(planImport(rows, household.review, "checking", std::nullopt).error,
            "The ATM withdrawal on 2024-03-01 needs the account the cash landed in.");
  rows[0].toAccountId = "sys-cash-USD";
  rows[0].fee = 2.5;
  rows[1].isTransfer = true;
  EXPECT_EQ(planImport(rows, household.review, "checking", std::nullopt).error,
            "The transfer on 2024-03-05 needs the account it was transferred to.");
  rows[1].transferAccountId = "savings";
  // The flag was set when the rows were computed, from the recorded transfer of 75, before the
  // test marks the row as a transfer itself.
  EXPECT_TRUE(rows[2].counterpartTransfer);
  rows[2].include = true; // kept by hand, it is still dropped as recorded
  rows[2].isTransfer = true;
  rows[2].transferAccountId = "savings";
  const ImportPlan plan = planImport(rows, household.review, "checking", std::nullopt);
  ASSERT_TRUE(plan.error.empty()) << plan.error;
  EXPECT_EQ(plan.atmWithdrawals, 1u);
  EXPECT_EQ(plan.transfers, 1u);
  EXPECT_EQ(plan.alreadyRecorded, 1u); // the 75 was recorded from the other side two days later
  const json::Value& transfers = plan.payload["transferDrafts"];
  // There are two drafts though transfers is 1: a withdrawal is also stored as a transfer, from
  // checking to the cash account, but counted apart. The row already recorded gives no draft.
  ASSERT_EQ(transfers.Size(), 2u);
  // The fee stays outside the amount: the withdrawal moves 60 and the 2.5 is a member of its own
  // with its currency.
  EXPECT_EQ(
      json::stringify(transfers[0]),
      R"({"date":"2024-03-01","fromAccountId":"checking","toAccountId":"sys-cash-USD","amount":60,"currency":"USD","importKey":"csv:2024-03-01|-60|atm 1","fee":2.5,"feeCurrency":"USD","note":"ATM 1"})");
  // The imported deposit on savings is the same money: the transfer replaces it.
  EXPECT_EQ(json::stringify(plan.payload["supersededTransactionIds"]), R"(["dep"])");
  // No row is left as a plain payment, so the same money is not booked a second time.
  EXPECT_EQ(plan.payload["drafts"].Size(), 0u);
}

TEST(ImportPlan, CrossCurrencyTransferCarriesTheRate) {
  TestHousehold household(householdText());
  auto rows = computeReviewRows({row("2024-03-01", "To euro card", -110)}, household.review,
                                noRules(), "checking");
  // The target account is in euros and the row in dollars, so the amount that left does not say
  // what arrived; the plan asks for it.
  rows[0].isTransfer = true;
  rows[0].transferAccountId = "euro-card";
  EXPECT_EQ(planImport(rows, household.review, "checking", std::nullopt).error,
            "The transfer on 2024-03-01 needs the amount received.");
  rows[0].toAmount = 100;
  const ImportPlan plan = planImport(rows, household.review, "checking", std::nullopt);
  const json::Value& transfer = plan.payload["transferDrafts"][0];
  EXPECT_EQ(json::stringMember(transfer, "toCurrency"), "EUR");
  EXPECT_EQ(json::numberMember(transfer, "toAmount"), 100);
  // The rate is the amount sent divided by the amount received: 110 / 100 = 1.1 dollars for a
  // euro.
  EXPECT_EQ(json::numberMember(transfer, "rate"), 1.1);
}

TEST(ImportPlan, AKeptReusedFitIdGetsAKeyOfItsOwn) {
  TestHousehold household(householdText());
  ParsedRow first = row("2024-03-01", "Shop", -10);
  first.fitId = "77";
  ParsedRow reused = row("2024-03-09", "Other shop", -25);
  reused.fitId = "77";
  auto rows = computeReviewRows({first, reused}, household.review, noRules(), "checking");
  // Including the second row by hand makes both rows with the id 77 reach the plan. The later one
  // gets #2 at the end of its key, so the two drafts do not share one.
  rows[1].include = true;
  const ImportPlan plan = planImport(rows, household.review, "checking", std::nullopt);
  EXPECT_EQ(json::stringMember(plan.payload["drafts"][0], "importKey"), "ofx:77");
  EXPECT_EQ(json::stringMember(plan.payload["drafts"][1], "importKey"), "ofx:77#2");
}

TEST(ImportSettings, ProfileAndLearnedCategoriesAfterTheImport) {
  TestHousehold household(householdText());
  auto rows =
      computeReviewRows({row("2024-03-01", "SQ *Blue Bottle", -5), row("2024-03-01", "Misc", -1)},
                        household.review, noRules(), "checking");
  // One row gets a category and the other is left as it was, so one learned category is expected.
  // Its key drops the "SQ *" and is in lower case.
  rows[0].category = "dining";
  ColumnMapping mapping;
  mapping.dateColumn = "Date";
  mapping.descriptionColumn = "Description";
  mapping.amountColumn = "Amount";
  mapping.currency = "USD";
  // The profile id and the date are passed in, which makes the expected text the same on every
  // run. The result is a patch holding just the settings that change.
  const json::Document patch =
      settingsAfterImport(household.document["settings"], rows, &mapping, "date|description|amount",
                          "checking", "Checking", "p1", "2024-04-01");
  EXPECT_EQ(
      json::stringify(patch),
      R"({"importProfiles":[{"id":"p1","name":"Checking","format":"csv","headerFingerprint":"date|description|amount","dateColumn":"Date","dateFormat":"MM/DD/YYYY","descriptionColumn":"Description","currency":"USD","amountColumn":"Amount","invertSign":false,"accountId":"checking","delimiter":"comma","decimalMark":"."}],)"
      R"("learnedCategories":[{"key":"blue bottle","type":"payment","category":"dining","count":1,"updatedOn":"2024-04-01"}]})");

  // The same layout into the same account again changes no profile.
  json::Document settings(rapidjson::kObjectType);
  // RapidJSON values live in their document's allocator, so the profiles are copied into the
  // memory of settings and do not depend on patch.
  json::setMember(settings, "importProfiles",
                  json::deepCopy(patch["importProfiles"], settings.GetAllocator()),
                  settings.GetAllocator());
  // With no rows there is nothing to learn, and the profile matches the stored one, so the patch
  // is empty and the id p2 goes unused.
  const json::Document again =
      settingsAfterImport(settings, {}, &mapping, "date|description|amount", "checking", "Checking",
                          "p2", "2024-04-02");
  EXPECT_EQ(json::stringify(again), "{}");
  const json::Value* profile = findProfile(settings, "date|description|amount");
  ASSERT_NE(profile, nullptr);
  // The mapping survives the way into a profile and back. The USD stored in the profile wins over
  // the EUR passed here.
  EXPECT_EQ(mappingFromProfile(*profile, mapping, "EUR"), mapping);
}

} // namespace
} // namespace quorrel::statement
