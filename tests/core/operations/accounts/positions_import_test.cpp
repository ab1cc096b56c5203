// Importing a brokerage's positions.
#include "client/core/json_access.h"
#include "tests/core/operations/accounts/operation_fixture.h"

namespace quorrel::testing {
namespace {

// Runs the holdings `import` operation on a household with an active brokerage, a closed one and a
// bank, then checks the holdings, prices, bills and account it leaves. Positions are matched to
// holdings by ticker, sold tickers close their holdings, and cash reconciles the account. The
// class constructor loads this household for each test, though the replay test swaps in its own.
// Here h1 is there to be updated, h2 to be closed along with the bill that points at it, and x1 is
// income dated before the reconciliation.
constexpr const char* kBrokerage = R"({"accounts":[
  {"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,"currency":"USD","active":true,
   "investmentValue":5000},
  {"id":"closed","name":"Closed","kind":"brokerage","openingBalance":0,"currency":"USD","active":false},
  {"id":"bank","name":"Bank","kind":"bank","openingBalance":0,"currency":"USD","active":true}],
 "holdings":[
  {"id":"h1","kind":"security","accountId":"broker","name":"Apple","costBasis":50,"currency":"USD",
   "active":true,"ticker":"AAPL","shares":10,"baselineShares":10,"baselineCostBasis":50,
   "shareHistory":[{"date":"2026-01-01","shares":10}],"createdAt":"2026-01-01T00:00:00.000Z"},
  {"id":"h2","kind":"security","accountId":"broker","name":"Meta","costBasis":1,"currency":"USD",
   "active":true,"ticker":"META","shares":1}],
 "transactions":[{"id":"x1","type":"income","date":"2026-11-01","amount":40,"currency":"USD","accountId":"broker"}],
 "bills":[{"id":"div","name":"META dividend","accountId":"broker","holdingId":"h2","active":true}]})";

class PositionsImport : public OperationTest {
protected:
  PositionsImport() { load(kBrokerage); }
};

TEST_F(PositionsImport, PositionsReplaceOrJoinAndSoldTickersClose) {
  // Tickers match whatever their case: aapl updates h1 and meta closes h2. VTI is not held, so it
  // is created, and NOPE matches nothing and is not counted.
  const json::Value& result = run(Resource::Holdings, R"({"op":"import","accountId":"broker",
    "positions":[
      {"name":"Apple","ticker":"aapl","shares":12,"costBasis":80,"markPrice":15,"markDate":"2026-12-10"},
      {"name":"Vanguard","ticker":"VTI","shares":3,"costBasis":600,"markPrice":210}],
    "soldTickers":["meta","NOPE"],"cash":1000,"asOf":"2026-12-12"})");
  EXPECT_EQ(json::numberMember(result, "created"), 1);
  EXPECT_EQ(json::numberMember(result, "updated"), 1);
  EXPECT_EQ(json::numberMember(result, "archived"), 1);

  // The comparison covers member order as well. The id, createdAt and earlier share history stay,
  // while both baselines move to the imported 12 shares and 80. The new history point takes the
  // position's markDate, 2026-12-10, rather than the asOf two days later.
  EXPECT_EQ(
      text("holdings", "h1"),
      R"({"id":"h1","kind":"security","accountId":"broker","name":"Apple","costBasis":80,)"
      R"("currency":"USD","active":true,"ticker":"AAPL","assetType":"stock","shares":12,)"
      R"("markPrice":15,"markDate":"2026-12-10","shareHistory":[{"date":"2026-01-01",)"
      R"("shares":10},{"date":"2026-12-10","shares":12}],"createdAt":"2026-01-01T00:00:00.000Z",)"
      R"("baselineShares":12,"baselineCostBasis":80})");
  // The new holding takes the first counted id. VTI came without a markDate, so its share history
  // and its price are both dated by asOf.
  const json::Value& added = record("holdings", countedId(1));
  EXPECT_EQ(json::stringMember(added, "ticker"), "VTI");
  EXPECT_EQ(json::numberMember(added, "baselineShares"), 3);
  EXPECT_EQ(text(*json::member(added, "shareHistory")), R"([{"date":"2026-12-12","shares":3}])");
  EXPECT_EQ(text(list("priceHistory")), R"([{"ticker":"AAPL","date":"2026-12-10","price":15},)"
                                        R"({"ticker":"VTI","date":"2026-12-12","price":210}])");
  EXPECT_FALSE(json::isTrue(record("holdings", "h2"), "active"));
  // Closing h2 also deactivates the bill linked to it through holdingId.
  EXPECT_FALSE(json::isTrue(record("bills", "div"), "active"));

  const json::Value& broker = record("accounts", "broker");
  EXPECT_EQ(json::member(broker, "investmentValue"), nullptr);
  EXPECT_EQ(json::numberMember(broker, "reconciledBalance"), 1000);
  EXPECT_EQ(json::stringMember(broker, "reconciledOn"), "2026-12-12");
  // The reconciled cash stands in for what came before it: the income of 40 from November is not
  // added, which would give 1040.
  EXPECT_EQ(balance("broker"), 1000);
}

TEST_F(PositionsImport, ATickerSoldButNotHeldChangesNothing) {
  // Kept as text, because list refers into the document that the import may change.
  const std::string holdings = text(list("holdings"));
  const json::Value& result =
      run(Resource::Holdings,
          R"({"op":"import","accountId":"broker","positions":[],"soldTickers":["NOPE"]})");
  EXPECT_EQ(json::numberMember(result, "archived"), 0);
  EXPECT_EQ(text(list("holdings")), holdings);
  EXPECT_EQ(json::member(record("accounts", "broker"), "reconciledOn"), nullptr)
      << "no cash, no asOf";
}

// The import makes 12 shares costing 150 the new starting point. Selling 2 of the 12 takes 150 * 2
// / 12 = 25 off the cost, leaving 10 shares at 125. Replaying from the old zero baseline would
// give 8 shares at 80, and counting the June purchase on top of the import would give 20 shares.
TEST_F(PositionsImport, ATradedSecurityReplaysFromTheImportedPosition) {
  load(R"({"accounts":[{"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,
    "currency":"USD","active":true}],"holdings":[{"id":"h1","kind":"security","accountId":"broker",
    "name":"Apple","costBasis":100,"currency":"USD","active":true,"ticker":"AAPL","shares":10,
    "baselineShares":0,"baselineCostBasis":0}],"transactions":[{"id":"buy","type":"payment",
    "date":"2026-06-01","amount":100,"currency":"USD","accountId":"broker","tradeHoldingId":"h1",
    "tradeShares":10,"tradePricePerShare":10,"tradeFee":0}]})");
  run(Resource::Holdings, R"({"op":"import","accountId":"broker","positions":[
    {"name":"Apple","ticker":"AAPL","shares":12,"costBasis":150}]})");
  run(Resource::Holdings,
      R"({"op":"sell","id":"h1","sharesSold":2,"saleDate":"2026-12-01","pricePerShare":20})");
  const json::Value& holding = record("holdings", "h1");
  EXPECT_EQ(json::numberMember(holding, "shares"), 10) << "the imported 12, less the 2 sold";
  EXPECT_EQ(json::numberMember(holding, "costBasis"), 125);
}

TEST_F(PositionsImport, RefusesBeforeStoringAnything) {
  std::string tooMany = R"({"op":"import","accountId":"broker","positions":[)";
  // Each row is complete, so the number of rows is what gets refused. The comma goes before each
  // row but the first to keep the JSON valid.
  for (int row = 0; row < 2001; ++row)
    tooMany +=
        std::string(row ? "," : "") + R"({"name":"X","ticker":"X","shares":1,"costBasis":1})";
  tooMany += "]}";
  // The date cases lie after the pinned day, 2026-12-15. The last two cases put a good row ahead
  // of the bad one, so a row stored before the whole import was checked would show up as a changed
  // document.
  const struct {
    std::string payload;
    const char* message;
  } cases[] = {
      {tooMany, "Too many positions in one import."},
      {R"({"op":"import","positions":[]})", "Missing account id."},
      {R"({"op":"import","accountId":"broker","positions":{}})", "Missing positions."},
      {R"({"op":"import","accountId":"gone","positions":[]})",
       "That brokerage account does not exist."},
      {R"({"op":"import","accountId":"bank","positions":[]})",
       "Positions can only import into an active brokerage account."},
      {R"({"op":"import","accountId":"closed","positions":[]})",
       "Positions can only import into an active brokerage account."},
      {R"({"op":"import","accountId":"broker","positions":[],"asOf":"2026-12-16"})",
       "The as-of date cannot be in the future."},
      {R"({"op":"import","accountId":"broker","positions":[
         {"name":"Apple","ticker":"AAPL","shares":1,"costBasis":1},
         {"name":"Vanguard","ticker":"vti","shares":1,"costBasis":1,"markPrice":1,"markDate":"2027-01-01"}]})",
       "A price date cannot be in the future (VTI: 2027-01-01)."},
      {R"({"op":"import","accountId":"broker","positions":[
         {"name":"Apple","ticker":"AAPL","shares":1,"costBasis":1},{"name":"No ticker","shares":1}]})",
       "A ticker symbol is required."},
  };
  // The cases share one household, which works because each refusal has to leave it as it was.
  for (const auto& refused : cases)
    expectRefused(Resource::Holdings, refused.payload, refused.message);
}

} // namespace
} // namespace quorrel::testing
