// The review's marks: duplicate keys, look-alikes, the other side of recorded transfers, ATM
// suggestions, other currencies, categories from rules and learning, and decisions carried over.
#include "client/money/import/import_keys.h"
#include "client/money/import/review_rows.h"
#include "review_household.h"

#include <gtest/gtest.h>

namespace quorrel::statement {
namespace {

using testing::householdText;
using testing::noRules;
using testing::row;
using testing::TestHousehold;

// Without a bank id the key is built from date, amount and description, with the description
// trimmed, its spaces collapsed and its letters lowered. Equal keys of that kind are numbered from
// #2 on, so three identical purchases stay three entries. Keys from a fitId are not numbered: the
// same id twice is meant to collide.
TEST(ImportKeys, SameRowTwiceGetsANumber) {
  ParsedRow first = row("2024-03-01", "  Corner   SHOP ", -4.5);
  ParsedRow ofx = row("2024-03-01", "x", -1);
  ofx.fitId = "F-1";
  EXPECT_EQ(importKeys({first, first, first, ofx, ofx}),
            (std::vector<std::string>{"csv:2024-03-01|-4.5|corner shop",
                                      "csv:2024-03-01|-4.5|corner shop#2",
                                      "csv:2024-03-01|-4.5|corner shop#3", "ofx:F-1", "ofx:F-1"}));
  // Folding has to reach beyond ASCII. The capital accented letters become small ones, and the
  // no-break space plus the ordinary space after it collapse into one. A whole amount is written
  // as 12, with no decimals.
  EXPECT_EQ(baseImportKey(row("2024-03-01", "Caf\u00C9\u00A0 Cr\u00C8me", 12)),
            "csv:2024-03-01|12|caf\u00e9 cr\u00e8me");
}

// The two rows differ in nothing, so only the numbering in their keys tells them apart:
// csv:2024-03-01|-3|coffee and the same with #2. On a first import neither key is stored and both
// rows are kept.
TEST(ReviewRows, IdenticalPurchasesAreBothDuplicatesOnTheSecondImport) {
  const std::vector<ParsedRow> rows = {row("2024-03-01", "Coffee", -3),
                                       row("2024-03-01", "Coffee", -3)};
  TestHousehold empty(householdText());
  const auto first = computeReviewRows(rows, empty.review, noRules(), "checking");
  EXPECT_FALSE(first[0].duplicate);
  EXPECT_FALSE(first[1].duplicate);
  EXPECT_TRUE(first[0].include && first[1].include);

  // The stored entries carry both keys, the plain one and the one with #2, so each row of the
  // second import finds its own match. Stored amounts are positive with the direction in type,
  // while the key keeps the sign of the row.
  TestHousehold imported(householdText(R"([
    {"id":"a","type":"payment","amount":3,"currency":"USD","date":"2024-03-01","importKey":"csv:2024-03-01|-3|coffee"},
    {"id":"b","type":"payment","amount":3,"currency":"USD","date":"2024-03-01","importKey":"csv:2024-03-01|-3|coffee#2"}])"));
  const auto again = computeReviewRows(rows, imported.review, noRules(), "checking");
  for (const ReviewRow& item : again) {
    EXPECT_TRUE(item.duplicate);
    EXPECT_FALSE(item.probableDuplicate); // a duplicate is not also a look-alike
    EXPECT_FALSE(item.include);
  }
}

TEST(ReviewRows, LookAlikesOnAnyAccountOneEach) {
  // The stored payment has no importKey, so no row can match it by key and just the look-alike
  // check is left. It sits on savings while the import goes to checking: the account does not have
  // to agree. Nor does the description, which the entry lacks. The row's -20 is compared with the
  // stored 20 as a payment.
  TestHousehold household(householdText(R"([
    {"id":"a","type":"payment","amount":20,"currency":"USD","date":"2024-03-02","accountId":"savings"}])"));
  const auto rows =
      computeReviewRows({row("2024-03-02", "Gas", -20), row("2024-03-02", "Gas station", -20),
                         row("2024-03-02", "Refund", 20), row("2024-03-03", "Gas", -20)},
                        household.review, noRules(), "checking");
  EXPECT_TRUE(rows[0].probableDuplicate);
  EXPECT_FALSE(rows[0].include);
  EXPECT_FALSE(rows[1].probableDuplicate); // the one stored entry is used up
  EXPECT_FALSE(rows[2].probableDuplicate); // income is not a payment's look-alike
  EXPECT_FALSE(rows[3].probableDuplicate);
}

// A bank id alone does not prove that two rows are the same. The second row shares id 77 with the
// first but has -25 instead of -10, so it is flagged for a decision rather than dropped as a
// certain duplicate. The third row agrees in id and amount and is a duplicate within the same
// file, with nothing stored yet.
TEST(ReviewRows, ReusedFitIdWithAnotherAmountIsOnlyAProbableDuplicate) {
  ParsedRow first = row("2024-03-01", "Shop", -10);
  first.fitId = "77";
  ParsedRow reused = row("2024-03-09", "Other shop", -25);
  reused.fitId = "77";
  // Copied after the fitId was set, so it repeats the id as well as the date, amount and
  // description.
  ParsedRow repeated = first;
  TestHousehold household(householdText());
  const auto rows = computeReviewRows({first, reused, repeated}, household.review, noRules(), "");
  EXPECT_FALSE(rows[0].duplicate);
  EXPECT_FALSE(rows[1].duplicate);
  EXPECT_TRUE(rows[1].probableDuplicate);
  EXPECT_EQ(rows[1].importKey, "ofx:77"); // the key itself never changes
  EXPECT_TRUE(rows[2].duplicate);

  // The same distinction against a stored entry: its 10 agrees with the first row's -10, which
  // makes that row a duplicate, while -25 under the same key is only probable.
  TestHousehold stored(householdText(R"([
    {"id":"a","type":"payment","amount":10,"currency":"USD","date":"2024-03-01","importKey":"ofx:77"}])"));
  const auto later = computeReviewRows({first, reused}, stored.review, noRules(), "");
  EXPECT_TRUE(later[0].duplicate);
  EXPECT_FALSE(later[1].duplicate);
  EXPECT_TRUE(later[1].probableDuplicate);
}

// Importing the checking statement must not record a transfer again that was already entered from
// the savings side. A positive row can only answer to a transfer into checking, and a negative one
// to a transfer out of it. t3 has the date and amount of t1 but does not touch checking.
TEST(ReviewRows, CounterpartOfARecordedTransfer) {
  // Recorded from the savings side: 100 into checking on the 10th, 50 out of checking on the 1st.
  TestHousehold household(householdText("[]", R"([
    {"id":"t1","fromAccountId":"savings","toAccountId":"checking","amount":100,"currency":"USD","date":"2024-03-10"},
    {"id":"t2","fromAccountId":"checking","toAccountId":"savings","amount":50,"currency":"USD","date":"2024-03-01"},
    {"id":"t3","fromAccountId":"savings","toAccountId":"euro-card","amount":100,"currency":"USD","date":"2024-03-10"}])"));
  struct Case {
    ParsedRow parsed;
    bool counterpart;
  };
  // The positive rows are measured against t1, dated the 10th: the 15th is 5 days away and
  // matches, the 16th is 6 and does not. In one currency the amounts may differ by 0.005, so
  // 100.005 passes and 100.0051 fails. The -50 row is one day from t2.
  const std::vector<Case> cases = {
      {row("2024-03-15", "From savings", 100), true},       // 5 days: still the same transfer
      {row("2024-03-16", "From savings", 100), false},      // 6 days
      {row("2024-03-10", "From savings", 100.005), true},   // on the tolerance
      {row("2024-03-10", "From savings", 100.0051), false}, // past it
      {row("2024-03-10", "To savings", -100), false},       // the other direction
      {row("2024-03-02", "To savings", -50), true},
  };
  for (const Case& item : cases) {
    // Each case is reviewed in a call of its own, so a transfer taken by one case is free again
    // for the next.
    const auto rows = computeReviewRows({item.parsed}, household.review, noRules(), "checking");
    EXPECT_EQ(rows[0].counterpartTransfer, item.counterpart)
        << item.parsed.date << " " << item.parsed.amount;
    // A matched row needs no decision: it is left out and already counts as reviewed, and it names
    // the account at the other end of the transfer.
    if (item.counterpart) {
      EXPECT_EQ(rows[0].counterpartAccountId, "savings");
      EXPECT_FALSE(rows[0].include);
      EXPECT_TRUE(rows[0].reviewed);
    }
  }
  // One recorded transfer answers for one row: the first row in the file takes it.
  const auto both = computeReviewRows(
      {row("2024-03-13", "From savings", 100), row("2024-03-11", "From savings", 100)},
      household.review, noRules(), "checking");
  // Both rows are within 5 days of t1, at 3 days and 1 day. The nearer date does not win; file
  // order does.
  EXPECT_TRUE(both[0].counterpartTransfer);
  EXPECT_FALSE(both[1].counterpartTransfer);
  // With true the tolerance grows with the amount: 20 is 2% of 1000. For 0.1 that share would be
  // 0.002, so the result stays at the 0.005 minimum.
  EXPECT_EQ(matchTolerance(1000, true), 20);
  EXPECT_EQ(matchTolerance(0.1, true), 0.005);
}

TEST(ReviewRows, AtmSuggestionsAndCurrencies) {
  // Case and repeated spaces do not matter, and cashwithdrawal counts even when written as one
  // word. The letters atm must stand as a word of their own, or Batman and ATMOSPHERE would be
  // suggested too.
  const std::vector<std::pair<std::string, bool>> descriptions = {
      {"ATM 4411 MAIN ST", true},  {"Cash   Withdrawal", true}, {"WITHDRAWAL #77", true},
      {"Cashpoint Bahnhof", true}, {"bancomat roma", true},     {"Batman toys", false},
      {"ATMOSPHERE cafe", false},  {"cashwithdrawal", true},
  };
  for (const auto& [description, expected] : descriptions)
    EXPECT_EQ(looksLikeAtm(description), expected) << description;

  // The known currencies here are the home USD and the foreign EUR. A EUR row is therefore
  // accepted although checking is in USD, while JPY is neither and is left out of the import. A
  // row without a currency ends up in USD, which is both the home currency and that of checking.
  TestHousehold household(householdText());
  const auto rows = computeReviewRows(
      {row("2024-03-01", "ATM 4411", -60), row("2024-03-01", "ATM refund", 60),
       row("2024-03-01", "Hotel", -90, "EUR"), row("2024-03-01", "Ryokan", -90, "JPY"),
       row("2024-03-01", "No currency", -9, "")},
      household.review, noRules(), "checking");
  EXPECT_TRUE(rows[0].suggestedAtm);
  EXPECT_FALSE(rows[1].suggestedAtm); // only payments
  EXPECT_FALSE(rows[2].unknownCurrency);
  EXPECT_TRUE(rows[3].unknownCurrency);
  EXPECT_FALSE(rows[3].include);
  EXPECT_EQ(rows[4].currency, "USD");
}

// Learned categories are looked up by a cleaned description and by type. "SQ *BLUE BOTTLE COFFEE
// #12" loses its prefix and number and meets the learned key "blue bottle coffee", as does the
// plain spelling in the fourth row. The fifth row has the same description but a positive amount,
// so the entry learned for payments does not apply.
TEST(ReviewRows, CategoriesFromRulesLearningAndEarlierRows) {
  TestHousehold household(householdText(
      "[]", "[]",
      R"(,"learnedCategories":[{"key":"blue bottle coffee","type":"payment","category":"dining","count":2,"updatedOn":"2024-01-01"}])"));
  // Rules match whatever the case: "rent" is found in "March RENT". The category atm of r2 does
  // not stay a plain category; it turns the row into an ATM withdrawal.
  const json::Document rules = json::parse(R"([
    {"id":"r1","field":"description","op":"contains","value":"rent","category":"rent","renamePayee":"Landlord"},
    {"id":"r2","field":"description","op":"contains","value":"cash","category":"atm"}])");
  const auto rows = computeReviewRows(
      {row("2024-03-01", "SQ *BLUE BOTTLE COFFEE #12", -5), row("2024-03-01", "March RENT", -900),
       row("2024-03-02", "Cash machine", -40), row("2024-03-03", "Blue Bottle Coffee", -6),
       row("2024-03-04", "Blue Bottle Coffee", 6)},
      household.review, rules, "checking");
  EXPECT_EQ(rows[0].category, "dining");
  EXPECT_EQ(rows[0].suggestedCategory, "dining");
  // A category that was learned earlier counts as decided, unlike one offered from another row of
  // the same import, which still has to be accepted.
  EXPECT_TRUE(rows[0].reviewed);
  EXPECT_EQ(rows[1].category, "rent");
  EXPECT_EQ(rows[1].payee, "Landlord");
  // A rule sets the category directly. suggestedCategory is filled from learning and not from
  // rules.
  EXPECT_TRUE(rows[1].suggestedCategory.empty());
  EXPECT_TRUE(rows[2].isAtm);
  EXPECT_EQ(rows[2].toAccountId, "sys-cash-USD"); // the cash pot of its currency, offered
  EXPECT_FALSE(rows[2].reviewed);                 // the fee is still to be confirmed
  EXPECT_EQ(rows[3].category, "dining");
  EXPECT_EQ(rows[4].category, "other"); // income learns apart from payments
}

TEST(ReviewRows, ACategoryIsOfferedToLookAlikeDescriptions) {
  TestHousehold household(householdText());
  auto rows = computeReviewRows(
      {row("2024-03-01", "POS GREEN GROCER 114", -5), row("2024-03-05", "Green Grocer", -7),
       row("2024-03-06", "Green Grocer", 7), row("2024-03-07", "Other place", -7)},
      household.review, noRules(), "checking");
  // The whole list is passed with an index because the choice spreads to other rows. "POS GREEN
  // GROCER 114" and "Green Grocer" reduce to the same key, so the second row is offered groceries.
  // The third has that key too but is income, and the fourth has another key.
  setRowCategory(rows, 0, "groceries", household.document["accounts"], "checking");
  EXPECT_TRUE(rows[0].reviewed);
  EXPECT_EQ(rows[1].category, "groceries");
  EXPECT_EQ(rows[1].suggestedCategory, "groceries");
  EXPECT_FALSE(rows[1].reviewed); // offered, not yet accepted
  EXPECT_EQ(rows[2].category, "other");
  EXPECT_EQ(rows[3].category, "other");
}

// The rebuilt list has the rows in another order and lacks one, so decisions cannot be matched by
// position. They are found by import key: Shop moves from index 0 to 1 and keeps its category and
// its exclusion, while the edited row "Gone" has no partner and its fee goes nowhere.
TEST(ReviewRows, DecisionsCarriedOverByKey) {
  TestHousehold household(householdText(R"([
    {"id":"a","type":"payment","amount":7,"currency":"USD","date":"2024-03-02"}])"));
  const std::vector<ParsedRow> parsed = {
      row("2024-03-01", "Shop", -5), row("2024-03-02", "Twin", -7), row("2024-03-03", "Gone", -1)};
  auto before = computeReviewRows(parsed, household.review, noRules(), "checking");
  setRowCategory(before, 0, "groceries", household.document["accounts"], "checking");
  before[0].include = false;
  before[1].include = true; // the person kept a look-alike
  before[2].fee = 1;
  EXPECT_TRUE(carriesEdits(before[0]));
  // A freshly computed row must not count as edited, or its defaults would be carried over as if
  // someone had chosen them.
  EXPECT_FALSE(carriesEdits(computeReviewRows(parsed, household.review, noRules(), "checking")[2]));
  auto after = computeReviewRows({parsed[1], parsed[0]}, household.review, noRules(), "checking");
  carryDecisionsOver(before, after);
  EXPECT_EQ(after[1].category, "groceries");
  EXPECT_FALSE(after[1].include);
  EXPECT_FALSE(after[0].include); // a look-alike keeps its own
}

} // namespace
} // namespace quorrel::statement

namespace quorrel::statement {
namespace {

TEST(ReviewRows, ANewRuleShowsWhereThePersonChoseNothing) {
  testing::TestHousehold household(testing::householdText());
  const std::vector<ParsedRow> parsed = {testing::row("2024-03-01", "Corner Shop", -5),
                                         testing::row("2024-03-02", "Corner Shop Deli", -6)};
  // Both descriptions contain "corner", so the later rule applies to both rows. Before it exists
  // both are "other", and only the second is then given a category by hand. Carrying over the
  // first row's "other" as well would hide the rule's result.
  auto before = computeReviewRows(parsed, household.review, testing::noRules(), "checking");
  setRowCategory(before, 1, "dining", household.document["accounts"], "checking");
  const json::Document rules = json::parse(
      R"([{"id":"r","field":"description","op":"contains","value":"corner","category":"groceries"}])");
  auto after = computeReviewRows(parsed, household.review, rules, "checking");
  carryDecisionsOver(before, after);
  EXPECT_EQ(after[0].category, "groceries"); // the rule's, as nothing was chosen by hand
  EXPECT_EQ(after[1].category, "dining");    // the person's choice stands over the rule
  // Taking the rule away again leaves the first row as it would be without it.
  auto without = computeReviewRows(parsed, household.review, testing::noRules(), "checking");
  // Here the old list holds groceries in its first row, but from the rule and not from a person.
  // It is not carried over, so the row falls back to "other" and asks for a review again.
  carryDecisionsOver(after, without);
  EXPECT_EQ(without[0].category, "other");
  EXPECT_FALSE(without[0].reviewed);
}

} // namespace
} // namespace quorrel::statement
