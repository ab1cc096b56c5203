// Adding, editing and archiving holdings; share points; dividend bills that follow them.
#include "client/core/json_access.h"
#include "tests/core/operations/accounts/operation_fixture.h"

namespace quorrel::testing {
namespace {

// There are no holdings here, so tests that create one start from an empty list and a zero
// balance.
constexpr const char* kBrokerage = R"({"accounts":[
  {"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,"currency":"USD","active":true},
  {"id":"bank","name":"Bank","kind":"bank","openingBalance":0,"currency":"USD","active":true}]})";

class Holdings : public OperationTest {
protected:
  // Loads the accounts before each test body. Tests that need stored holdings, trades or bills
  // call load again with their own data.
  Holdings() { load(kBrokerage); }
};

TEST_F(Holdings, CreateRecordsBaselinePriceAndTodaysShares) {
  // The ticker is sent in lower case and neither currency nor asset type is given; the stored
  // holding has AAPL, USD and stock.
  const json::Value& result = run(Resource::Holdings, R"({"op":"create","kind":"security",
    "accountId":"broker","name":"Apple","ticker":"aapl","shares":10,"costBasis":1500,
    "markPrice":190,"markDate":"2026-12-01"})");
  // Ids come from the fixture's counter, so the first record created gets number 1. Tests rely on
  // this order to find records they did not name.
  const std::string id = countedId(1);
  // Comparing the whole text also pins the order of the members. The baseline equals the position
  // because no trade explains these ten shares, and the share point has today's date, not the mark
  // date.
  EXPECT_EQ(
      text("holdings", id),
      R"({"id":")" + id +
          R"(","kind":"security","accountId":"broker","name":"Apple",)"
          R"("costBasis":1500,"currency":"USD","active":true,"ticker":"AAPL","assetType":"stock",)"
          R"("shares":10,"markPrice":190,"markDate":"2026-12-01","baselineShares":10,)"
          R"("baselineCostBasis":1500,"createdAt":"2026-12-15T10:00:00.000Z",)"
          R"("shareHistory":[{"date":"2026-12-15","shares":10}]})");
  EXPECT_EQ(text(*json::member(result, "holding")), text("holdings", id));
  // The price is filed under the ticker and the mark date, not under the holding's id or today's
  // date.
  EXPECT_EQ(text(list("priceHistory")), R"([{"ticker":"AAPL","date":"2026-12-01","price":190}])");
  EXPECT_TRUE(list("transactions").Empty()) << "no cash moves unless asked";
}

TEST_F(Holdings, DeductingCashBuysTheSecurityOnItsMarkDate) {
  run(Resource::Holdings, R"({"op":"create","kind":"security","accountId":"broker","name":"Apple",
    "ticker":"AAPL","shares":10,"costBasis":1500,"markPrice":160,"markDate":"2026-12-01","deductCash":true})");
  // The holding takes the first id and its trade the second. Creating them the other way round
  // would swap the two ids and fail the checks below.
  const std::string holdingId = countedId(1), tradeId = countedId(2);
  // The trade price is the cost basis divided by the shares, 1500 / 10 = 150, and not the mark
  // price of 160. The mark only supplies the date.
  EXPECT_EQ(text("transactions", tradeId),
            R"({"id":")" + tradeId +
                R"(","type":"payment","method":"card","date":"2026-12-01",)"
                R"("amount":1500,"currency":"USD","category":"investment","payee":"Bought AAPL",)"
                R"("note":"Bought 10 AAPL for 1500.00","accountId":"broker","hidden":true,)"
                R"("tradeHoldingId":")" +
                holdingId +
                R"(","tradeShares":10,"tradePricePerShare":150,)"
                R"("tradeFee":0,"createdAt":"2026-12-15T10:00:00.000Z"})");
  const json::Value& holding = record("holdings", holdingId);
  // The baseline holds what was owned before any trade. The ten shares now come from the recorded
  // purchase, so counting them in the baseline as well would make a replay end at 20.
  EXPECT_EQ(json::numberMember(holding, "baselineShares"), 0);
  EXPECT_EQ(json::numberMember(holding, "shares"), 10);
  EXPECT_EQ(json::numberMember(holding, "costBasis"), 1500);
  // There are two points with the same count: one from the trade on the mark date and one for
  // today from creating the holding.
  EXPECT_EQ(text(*json::member(holding, "shareHistory")),
            R"([{"date":"2026-12-01","shares":10},{"date":"2026-12-15","shares":10}])");
  EXPECT_EQ(balance("broker"), -1500);
}

TEST_F(Holdings, DeductingCashForABondIsOneHiddenPayment) {
  // No mark date is given, so the payment falls on today, 2026-12-15. A bond is not counted in
  // shares, so the payment has none of the trade members and the holding gets no share baseline.
  run(Resource::Holdings, R"({"op":"create","kind":"bond","accountId":"broker","name":"T-Bill",
    "faceValue":1000,"couponRate":0.04,"costBasis":980.5,"deductCash":true})");
  EXPECT_EQ(
      text("transactions", countedId(2)),
      R"({"id":")" + countedId(2) +
          R"(","type":"payment","method":"card","date":"2026-12-15",)"
          R"("amount":980.5,"currency":"USD","category":"investment","payee":"Bought T-Bill",)"
          R"("note":"Bought T-Bill for 980.50","accountId":"broker","hidden":true,)"
          R"("createdAt":"2026-12-15T10:00:00.000Z"})");
  EXPECT_EQ(json::member(record("holdings", countedId(1)), "baselineShares"), nullptr);

  run(Resource::Holdings, R"({"op":"create","kind":"bond","accountId":"broker","name":"Gift",
    "faceValue":1000,"couponRate":0.04,"costBasis":0,"deductCash":true})");
  // Still the one payment from the first bond. A cost basis of zero creates the holding but no
  // transaction of zero, even when cash is to be deducted.
  EXPECT_EQ(list("transactions").Size(), 1u) << "nothing to pay for a holding that cost nothing";
}

TEST_F(Holdings, UpdateWithoutTradesTakesTheNewPosition) {
  // No transaction refers to this holding, so nothing but the draft can say how many shares there
  // are. The last member is one that an edit does not carry over.
  load(R"({"accounts":[{"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,
    "currency":"USD","active":true}],"holdings":[{"id":"h1","kind":"security","accountId":"broker",
    "name":"Apple","costBasis":500,"currency":"USD","active":true,"ticker":"AAPL","shares":5,
    "baselineShares":5,"baselineCostBasis":500,"shareHistory":[{"date":"2026-01-01","shares":5}],
    "createdAt":"2026-01-01T00:00:00.000Z","plaidSecurityId":"dropped by an edit"}]})");
  const json::Value& result = run(Resource::Holdings, R"({"op":"update","id":"h1","kind":"security",
    "accountId":"broker","name":"Apple Inc","ticker":"AAPL","shares":8,"costBasis":900})");
  // With no trades to replay, the baseline follows the draft from 5 to 8 shares and from 500 to
  // 900, so later trades build on the corrected position. The change in shares adds a point for
  // today and keeps the old one, and createdAt survives the edit.
  EXPECT_EQ(
      text("holdings", "h1"),
      R"({"id":"h1","kind":"security","accountId":"broker","name":"Apple Inc","costBasis":900,)"
      R"("currency":"USD","active":true,"ticker":"AAPL","assetType":"stock","shares":8,)"
      R"("shareHistory":[{"date":"2026-01-01","shares":5},{"date":"2026-12-15","shares":8}],)"
      R"("baselineShares":8,"baselineCostBasis":900,"createdAt":"2026-01-01T00:00:00.000Z"})");
  EXPECT_EQ(text(*json::member(result, "holding")), text("holdings", "h1"));

  // The same shares add no share point; a share history in the draft replaces the stored one.
  run(Resource::Holdings, R"({"op":"update","id":"h1","kind":"security","accountId":"broker",
    "name":"Apple Inc","ticker":"AAPL","shares":8,"costBasis":900,
    "shareHistory":[{"date":"2026-02-01","shares":8}]})");
  EXPECT_EQ(text(*json::member(record("holdings", "h1"), "shareHistory")),
            R"([{"date":"2026-02-01","shares":8}])");
}

TEST_F(Holdings, UpdateOfATradedSecurityKeepsWhatTheTradesSay) {
  // The stored position agrees with its trade: 5 + 5 = 10 shares, and 500 + 600 = 1100. The
  // purchase has no note yet.
  load(R"({"accounts":[{"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,
    "currency":"USD","active":true}],"holdings":[{"id":"h1","kind":"security","accountId":"broker",
    "name":"Apple","costBasis":1100,"currency":"USD","active":true,"ticker":"AAPL","shares":10,
    "baselineShares":5,"baselineCostBasis":500}],
    "transactions":[{"id":"buy","type":"payment","date":"2026-12-01","amount":600,"currency":"USD",
      "accountId":"broker","tradeHoldingId":"h1","tradeShares":5,"tradePricePerShare":120,"tradeFee":0}]})");
  // The draft asks for 99 shares at a cost of 1. Taking that would make the holding contradict its
  // own transactions, so only descriptive members such as the name may change.
  run(Resource::Holdings, R"({"op":"update","id":"h1","kind":"security","accountId":"broker",
    "name":"Apple Inc","ticker":"AAPL","shares":99,"costBasis":1})");
  const json::Value& holding = record("holdings", "h1");
  EXPECT_EQ(json::stringMember(holding, "name"), "Apple Inc");
  EXPECT_EQ(json::numberMember(holding, "shares"), 10);
  EXPECT_EQ(json::numberMember(holding, "costBasis"), 1100);
  // The baseline must stay at 5 as well. Moving it to the draft's count would shift the result of
  // each later replay.
  EXPECT_EQ(json::numberMember(holding, "baselineShares"), 5);
  // The update also replays the trades, and this writes the note that the stored purchase lacked.
  EXPECT_EQ(json::stringMember(record("transactions", "buy"), "note"), "Bought 5 AAPL for 600.00");
}

TEST_F(Holdings, ArchivingAHoldingStopsItsDividendBill) {
  // Two bills have a holding in the list, and the third points to a holding that does not exist.
  load(R"({"accounts":[{"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,
    "currency":"USD","active":true}],"holdings":[
     {"id":"h1","kind":"security","accountId":"broker","ticker":"AAPL","shares":1,"active":true},
     {"id":"h2","kind":"security","accountId":"broker","ticker":"MSFT","shares":1,"active":true}],
    "bills":[{"id":"b1","name":"AAPL dividend","accountId":"broker","holdingId":"h1","active":true},
     {"id":"b2","name":"MSFT dividend","accountId":"broker","holdingId":"h2","active":true},
     {"id":"b3","name":"Orphan dividend","accountId":"broker","holdingId":"gone","active":true}]})");
  // The operation is called delete, but the record stays and only loses its active flag, so that
  // its history can still be looked up.
  run(Resource::Holdings, R"({"op":"delete","id":"h1"})");
  EXPECT_FALSE(json::isTrue(record("holdings", "h1"), "active"));
  EXPECT_FALSE(json::isTrue(record("bills", "b1"), "active"));
  // The bill of the other holding must stay active, since only bills without an active holding are
  // stopped.
  EXPECT_TRUE(json::isTrue(record("bills", "b2"), "active"));
  // This bill has nothing to do with h1. It is stopped as well because its holding cannot be
  // found, so the step looks at the dividend bills as a whole and not just at those of the
  // archived holding.
  EXPECT_FALSE(json::isTrue(record("bills", "b3"), "active"));
  expectFailure(Resource::Holdings, R"({"op":"delete","id":"gone"})", "Holding not found.");
  expectFailure(Resource::Holdings, R"({"op":"delete"})", "Missing holding id.");
  // The draft is complete and valid for a bond, so the unknown id is the only reason left to fail.
  expectFailure(Resource::Holdings,
                R"({"op":"update","id":"gone","kind":"bond","accountId":"broker","name":"X",
                    "faceValue":1,"couponRate":0})",
                "Holding not found.");
}

TEST_F(Holdings, SharePointsAreRecordedPerDate) {
  load(R"({"accounts":[{"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,
    "currency":"USD","active":true}],"holdings":[
     {"id":"h1","kind":"security","accountId":"broker","ticker":"AAPL","shares":1,"active":true,
      "shareHistory":[{"date":"2026-03-01","shares":1}]},
     {"id":"bond","kind":"bond","accountId":"broker","active":true}]})");
  // The shares arrive as a string and are stored as the number 2.5. The date is earlier than the
  // stored point, so the new one has to go in front of it to keep the history in date order.
  run(Resource::Holdings, R"({"op":"setSharePoint","id":"h1","date":"2026-01-01","shares":"2.5"})");
  // A date that already has a point gets its value replaced, not a second point. Zero is a valid
  // count and is not treated as missing.
  run(Resource::Holdings, R"({"op":"setSharePoint","id":"h1","date":"2026-03-01","shares":0})");
  EXPECT_EQ(text(*json::member(record("holdings", "h1"), "shareHistory")),
            R"([{"date":"2026-01-01","shares":2.5},{"date":"2026-03-01","shares":0}])");
  run(Resource::Holdings, R"({"op":"removeSharePoint","id":"h1","date":"2026-01-01"})");
  // No point exists for this date. The call still succeeds and changes nothing, so removing a
  // point twice does no harm.
  run(Resource::Holdings, R"({"op":"removeSharePoint","id":"h1","date":"2020-01-01"})");
  EXPECT_EQ(text(*json::member(record("holdings", "h1"), "shareHistory")),
            R"([{"date":"2026-03-01","shares":0}])");

  // 2026-13-01 has the right shape but no such month, so the date check looks at the calendar and
  // not only at the digits. The bond exists but has no shares to record.
  const struct {
    const char* payload;
    const char* message;
  } cases[] = {
      {R"({"op":"setSharePoint","id":"h1","date":"2026-13-01","shares":1})",
       "A valid date (YYYY-MM-DD) is required."},
      {R"({"op":"setSharePoint","id":"h1","date":"2026-01-01","shares":-1})",
       "Shares must be zero or a positive number."},
      {R"({"op":"setSharePoint","id":"gone","date":"2026-01-01","shares":1})",
       "Holding not found."},
      {R"({"op":"setSharePoint","id":"bond","date":"2026-01-01","shares":1})",
       "Share history applies to security holdings only."},
      {R"({"op":"removeSharePoint","id":"h1"})", "A date is required."},
  };
  for (const auto& refused : cases)
    expectRefused(Resource::Holdings, refused.payload, refused.message);
  expectFailure(Resource::Holdings, R"({"op":"removeSharePoint","id":"gone","date":"2026-01-01"})",
                "Holding not found.");
}

} // namespace
} // namespace quorrel::testing
