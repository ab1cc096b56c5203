// The holding and price validators: securities with grants and histories, bonds, prices.
#include "client/core/dates.h"
#include "client/core/validators/validators.h"
#include "tests/core/validators/validator_test_support.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

using namespace quorrel::testing;

// Tests the validators for holdings and for price points, comparing built records and refusals
// with expected text. A holding is either a security, with optional grant and share history, or a
// bond, and the kind decides which members of the draft are read. Most cases go through
// holdings(), which binds the settings and accounts below. The share history limit is tested by
// calling the validator directly, because single points of the result are inspected. Prices need
// neither settings nor accounts and get their own small wrapper.
constexpr const char* kSettings = R"({"homeCurrency":"USD"})";
// One account is usable, one is a closed brokerage and one is active but of the wrong kind. The
// refusals below use the last two to tell a missing account from an unsuitable one.
constexpr const char* kAccounts =
    R"([{"id":"broker","kind":"brokerage","currency":"USD","active":true},
  {"id":"old-broker","kind":"brokerage","currency":"USD","active":false},
  {"id":"bank","kind":"bank","currency":"USD","active":true}])";

Validator holdings() {
  return bind(validateHolding, kSettings, kAccounts);
}

// In the first row only two of seven history entries survive. The bad date, the negative count,
// the entry without shares and the plain text are dropped without a refusal, and 12 replaces 10 on
// 2026-03-01. The face value is ignored on a security, as shares and ticker are on a bond. An
// unknown asset type, here "bond", becomes "stock". A mark price of -1 or empty text takes its
// date with it. Zero exercised units are left out, but a bond's zero coupon rate and zero current
// value are written.
TEST(ValidateHolding, BuildsSecuritiesAndBonds) {
  const struct {
    const char* draft;
    const char* record;
  } cases[] = {
      {R"({"faceValue":100,"grant":{"countVestedInNetWorth":true,"exercisedUnits":"0","cliffMonths":12,
          "frequency":"yearly","vestMonths":"48","grantDate":"2025-01-01","grantType":"rsu"},
          "shareHistory":[{"date":"2026-03-01","shares":10},{"date":"2026-01-01","shares":"5"},
          {"date":"bad","shares":1},{"date":"2026-03-01","shares":12},{"date":"2026-02-01","shares":-1},
          {"date":"2026-02-02"},"x"],
          "note":"core","markDate":"2026-03-01","markPrice":"190.5","shares":"10","assetType":"etf",
          "ticker":" aapl ","costBasis":"1,500","name":" Apple ","accountId":"broker","kind":"security"})",
       R"({"kind":"security","accountId":"broker","name":"Apple","costBasis":1500,"currency":"USD",)"
       R"("active":true,"note":"core","ticker":"AAPL","assetType":"etf","shares":10,)"
       R"("markPrice":190.5,"markDate":"2026-03-01","shareHistory":[{"date":"2026-01-01",)"
       R"("shares":5},{"date":"2026-03-01","shares":12}],"grant":{"grantType":"rsu",)"
       R"("grantDate":"2025-01-01","vestMonths":48,"frequency":"yearly","cliffMonths":12,)"
       R"("countVestedInNetWorth":true}})"},
      // A mark price without a valid date is dropped silently; a cliff of 0 is not stored.
      {R"({"kind":"security","accountId":"broker","name":"Gold","ticker":"gld","assetType":"bond",
          "shares":2,"markPrice":180,"markDate":"2026-02-30","shareHistory":[],
          "grant":{"grantType":"private","grantDate":"2025-01-01","vestMonths":12,
          "frequency":"monthly","cliffMonths":0,"exercisedUnits":3}})",
       R"({"kind":"security","accountId":"broker","name":"Gold","costBasis":0,"currency":"USD",)"
       R"("active":true,"ticker":"GLD","assetType":"stock","shares":2,"grant":{)"
       R"("grantType":"private","grantDate":"2025-01-01","vestMonths":12,"frequency":"monthly",)"
       R"("exercisedUnits":3}})"},
      {R"({"kind":"security","accountId":"broker","name":"Gold","ticker":"GLD","shares":2,
          "markPrice":-1,"markDate":"2026-03-01"})",
       R"({"kind":"security","accountId":"broker","name":"Gold","costBasis":0,"currency":"USD",)"
       R"("active":true,"ticker":"GLD","assetType":"stock","shares":2})"},
      {R"({"kind":"security","accountId":"broker","name":"Gold","ticker":"GLD","shares":2,
          "markPrice":"","markDate":"2026-03-01"})",
       R"({"kind":"security","accountId":"broker","name":"Gold","costBasis":0,"currency":"USD",)"
       R"("active":true,"ticker":"GLD","assetType":"stock","shares":2})"},
      {R"({"shares":3,"ticker":"X","currentValue":"990","maturityDate":"2027-01-15","couponRate":"0.045",
          "faceValue":"1,000","currency":"EUR","costBasis":980,"name":"T-Bill","accountId":"broker",
          "kind":"bond"})",
       R"({"kind":"bond","accountId":"broker","name":"T-Bill","costBasis":980,"currency":"EUR",)"
       R"("active":true,"faceValue":1000,"couponRate":0.045,"maturityDate":"2027-01-15",)"
       R"("currentValue":990})"},
      {R"({"kind":"bond","accountId":"broker","name":"Zero","faceValue":100,"couponRate":0,
          "maturityDate":"","currentValue":0})",
       R"({"kind":"bond","accountId":"broker","name":"Zero","costBasis":0,"currency":"USD",)"
       R"("active":true,"faceValue":100,"couponRate":0,"currentValue":0})"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cleanRecord(holdings(), c.draft), c.record) << c.draft;
}

// The history has 605 daily points, five over the limit, and the oldest ones must go. Share counts
// run from 1 to 605, so each point can be told from its number alone.
TEST(ValidateHolding, KeepsTheLatest600SharePoints) {
  std::string history;
  // The comma goes before every point but the first, which keeps the joined text valid JSON.
  for (int day = 0; day < 605; ++day)
    history += std::string(day ? "," : "") + R"({"date":")" + addDays("2024-01-01", day) +
               R"(","shares":)" + std::to_string(day + 1) + "}";
  // This document owns the allocator the record is built with, so it is declared before the record
  // and outlives it.
  json::Document result;
  const json::Document draft = parseJson(
      R"({"kind":"security","accountId":"broker","name":"A","ticker":"A","shares":1,"shareHistory":[)" +
      history + "]}");
  const json::Value record =
      validateHolding(draft, parseJson(kSettings), parseJson(kAccounts), result.GetAllocator());
  const json::Value& points = record["shareHistory"];
  // This has to be an ASSERT, which ends the test on failure: with fewer points, reading index 599
  // below would run past the end of the array.
  ASSERT_EQ(points.Size(), 600u);
  // Days 0 to 4 are dropped, so the first point kept is day 5, which is 2024-01-06 with 5 + 1 = 6
  // shares.
  EXPECT_EQ(json::stringify(points[0]), R"({"date":"2024-01-06","shares":6})");
  // The last point is day 604. 2024 has 366 days, which leaves 238 days after 2025-01-01, giving
  // 2025-08-27 with 605 shares.
  EXPECT_EQ(json::stringify(points[599]), R"({"date":"2025-08-27","shares":605})");
}

TEST(ValidateHolding, RefusesWithMessageAndField) {
  // Both prefixes are open fragments that end in a comma and have no braces. A case adds "{" in
  // front and at least one more member and "}" behind, or the text would not parse.
  const std::string security = R"("kind":"security","accountId":"broker","name":"A","ticker":"A",)";
  const std::string bond = R"("kind":"bond","accountId":"broker","name":"B",)";
  // Wraps a grant in a security that is valid otherwise, so the refusal comes from the grant. The
  // argument is raw JSON, which lets one case pass a plain string instead of an object.
  auto withGrant = [&](const char* grant) {
    return "{" + security + R"("shares":1,"grant":)" + grant + "}";
  };
  // Cost basis and face value share this text; a share count that is too large is reported as a
  // number, not an amount.
  const char* tooLarge = "That amount looks too large — double-check it.";
  // The account and name cases for bonds have no face value, yet the account or the name is
  // reported, so those checks come before the bond's own terms. A cliff of 13 months fails because
  // the grant vests over 12. A coupon rate of 4.5 is a percentage typed where 0.045 is expected.
  // Left-out shares get the same message as "0".
  const struct {
    // The draft is a std::string here because many rows are joined at run time, and a plain
    // pointer into such a temporary would dangle.
    std::string draft;
    Refusal refusal;
  } cases[] = {
      {R"({"kind":"fund","accountId":"broker","name":"A"})",
       {"Holding kind must be security or bond.", "kind"}},
      {R"({"kind":"bond","name":"A"})", {"Pick a brokerage account.", "accountId"}},
      {R"({"kind":"bond","accountId":"gone","name":"A"})",
       {"That brokerage account does not exist.", "accountId"}},
      {R"({"kind":"bond","accountId":"old-broker","name":"A"})",
       {"That brokerage account does not exist.", "accountId"}},
      {R"({"kind":"bond","accountId":"bank","name":"A"})",
       {"Holdings can only attach to a brokerage account.", "accountId"}},
      {R"({"kind":"bond","accountId":"broker","name":""})", {"A name is required.", "name"}},
      {"{" + security + R"("shares":1,"costBasis":-1})",
       {"Cost basis must be zero or a positive number.", "costBasis"}},
      {"{" + security + R"("shares":1,"costBasis":2e12})", {tooLarge, "costBasis"}},
      {R"({"kind":"security","accountId":"broker","name":"A","shares":1})",
       {"A ticker symbol is required.", "ticker"}},
      {"{" + security + R"("shares":"0"})", {"Shares must be a positive number.", "shares"}},
      {"{" + security + R"("costBasis":5})", {"Shares must be a positive number.", "shares"}},
      {"{" + security + R"("shares":2e12})",
       {"That number looks too large — double-check it.", "shares"}},
      {withGrant(R"("rsu")"), {"Grant terms are invalid.", "grant"}},
      {withGrant(
           R"({"grantType":"espp","grantDate":"2025-01-01","vestMonths":12,"frequency":"yearly"})"),
       {"Pick a grant type (RSU, ISO, NSO, or private).", "grantType"}},
      {withGrant(
           R"({"grantType":"iso","grantDate":"2025-1-1","vestMonths":12,"frequency":"yearly"})"),
       {"A valid grant date (YYYY-MM-DD) is required.", "grantDate"}},
      {withGrant(
           R"({"grantType":"iso","grantDate":"2025-01-01","vestMonths":601,"frequency":"yearly"})"),
       {"Vesting length must be a whole number of months.", "vestMonths"}},
      {withGrant(
           R"({"grantType":"iso","grantDate":"2025-01-01","vestMonths":"1.5","frequency":"yearly"})"),
       {"Vesting length must be a whole number of months.", "vestMonths"}},
      {withGrant(
           R"({"grantType":"nso","grantDate":"2025-01-01","vestMonths":12,"frequency":"weekly"})"),
       {"Pick a vesting cadence.", "frequency"}},
      {withGrant(
           R"({"grantType":"nso","grantDate":"2025-01-01","vestMonths":12,"frequency":"quarterly","cliffMonths":13})"),
       {"Cliff must be a whole number of months within the vesting period.", "cliffMonths"}},
      {withGrant(
           R"({"grantType":"nso","grantDate":"2025-01-01","vestMonths":12,"frequency":"semiannual","exercisedUnits":-1})"),
       {"Exercised units must be zero or a positive number.", "exercisedUnits"}},
      {"{" + bond + R"("faceValue":0,"couponRate":0.01})",
       {"Face value must be a positive number.", "faceValue"}},
      {"{" + bond + R"("faceValue":2e12,"couponRate":0.01})", {tooLarge, "faceValue"}},
      {"{" + bond + R"("faceValue":100,"couponRate":4.5})",
       {"Coupon rate must be a decimal between 0 and 1 (e.g. 0.045 for 4.5%).", "couponRate"}},
      {"{" + bond + R"("faceValue":100,"couponRate":0.01,"maturityDate":"soon"})",
       {"A valid maturity date (YYYY-MM-DD) is required.", "maturityDate"}},
      {"{" + bond + R"("faceValue":100,"couponRate":0.01,"currentValue":-1})",
       {"Current value must be zero or a positive number.", "currentValue"}},
      {"{" + bond + R"("faceValue":100,"couponRate":0.01,"currentValue":2e12})",
       {"Current value must be zero or a positive number.", "currentValue"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusal(holdings(), c.draft), c.refusal) << c.draft;
}

// An empty list turns the lookup off, so "later" is kept without a check of its existence, kind or
// state. The missing coupon rate is stored as 0 and not refused.
TEST(ValidateHolding, WithoutAnAccountListAnyBrokerageIdIsKept) {
  EXPECT_EQ(cleanRecord(bind(validateHolding, kSettings, "[]"),
                        R"({"kind":"bond","accountId":"later","name":"B","faceValue":1})"),
            R"({"kind":"bond","accountId":"later","name":"B","costBasis":0,"currency":"USD",)"
            R"("active":true,"faceValue":1,"couponRate":0})");
}

TEST(ValidatePrice, BuildsPricePointsAndRefuses) {
  // validatePrice takes only the draft and the allocator, so this lambda gives it the Validator
  // shape that cleanRecord and expectRefusals take.
  const Validator prices = [](const json::Value& draft, json::Allocator& allocator) {
    return validatePrice(draft, allocator);
  };
  // The ticker is trimmed and upper-cased, and the thousands separator is dropped, so "1,250.10"
  // becomes 1250.1.
  EXPECT_EQ(cleanRecord(prices, R"({"price":"1,250.10","date":"2026-03-01","ticker":" vti "})"),
            R"({"ticker":"VTI","date":"2026-03-01","price":1250.1})");
  // Zero is the lowest price allowed; -1 is refused below.
  EXPECT_EQ(cleanRecord(prices, R"({"ticker":"X","date":"2026-03-01","price":0})"),
            R"({"ticker":"X","date":"2026-03-01","price":0})");
  // A missing price gets the same message as a negative one and is not taken as zero. 2026 has no
  // 29 February.
  expectRefusals(
      prices, {
                  {R"({"date":"2026-03-01","price":1})", "A ticker symbol is required.", "ticker"},
                  {R"({"ticker":"X","date":"2026-02-29","price":1})",
                   "A valid date (YYYY-MM-DD) is required.", "date"},
                  {R"({"ticker":"X","date":"2026-03-01","price":-1})",
                   "Price must be zero or a positive number.", "price"},
                  {R"({"ticker":"X","date":"2026-03-01"})",
                   "Price must be zero or a positive number.", "price"},
                  {R"({"ticker":"X","date":"2026-03-01","price":2e12})",
                   "That price looks too large — double-check it.", "price"},
              });
}

} // namespace
} // namespace quorrel
