// Buying, selling, editing and removing trades, replayed at average cost.
#include "client/core/json_access.h"
#include "tests/core/operations/accounts/operation_fixture.h"

namespace quorrel::testing {
namespace {

// Ten AAPL bought at 5 before any trade was recorded.
constexpr const char* kPosition = R"({"accounts":[
  {"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,"currency":"USD","active":true}],
  "holdings":[
   {"id":"h1","kind":"security","accountId":"broker","name":"Apple","costBasis":50,"currency":"USD",
    "active":true,"ticker":"AAPL","shares":10,"baselineShares":10,"baselineCostBasis":50},
   {"id":"bond","kind":"bond","accountId":"broker","name":"T-Bill","costBasis":1,"currency":"USD","active":true},
   {"id":"old","kind":"security","accountId":"broker","ticker":"OLD","shares":1,"currency":"USD","active":false},
   {"id":"lost","kind":"security","accountId":"gone","ticker":"LOST","shares":1,"currency":"USD","active":true}],
  "bills":[{"id":"div","name":"AAPL dividend","accountId":"broker","holdingId":"h1","active":true}]})";

// The tests here share one position and the short readers below, which look up a single member of
// a stored record.
class Trades : public OperationTest {
protected:
  Trades() { load(kPosition); }
  // Returns -1 when the member is missing or not a number, so that a check against 0 fails instead
  // of passing by accident.
  double number(std::string_view list, std::string_view id, std::string_view key) const {
    return json::numberMember(record(list, id), key).value_or(-1);
  }
  // Gives an empty text when h1 has no history at all, which differs from "[]" for a history that
  // is there but empty.
  std::string shareHistory() const {
    const json::Value* history = json::member(record("holdings", "h1"), "shareHistory");
    return history ? text(*history) : "";
  }
};

TEST_F(Trades, SellingTheWholePositionRealizesTheGainAndClosesIt) {
  // Proceeds are 10 × 8 less the fee of 1, which is 79. The whole cost basis of 50 goes with the
  // shares, so the gain is 79 - 50 = 29.
  const json::Value& result = run(Resource::Holdings, R"({"op":"sell","id":"h1","sharesSold":10,
    "saleDate":"2026-12-10","pricePerShare":8,"fee":1})");
  const std::string saleId = countedId(1);
  // The fee is already taken off the amount and is also stored by itself, since a replay needs the
  // price and the fee apart. The sale has income as its type but the investment category.
  EXPECT_EQ(
      text("transactions", saleId),
      R"({"id":")" + saleId +
          R"(","type":"income","method":"card","date":"2026-12-10",)"
          R"("amount":79,"currency":"USD","category":"investment","payee":"Sold AAPL","note":)"
          R"("Sold 10 AAPL · cost basis 50.00 · realized +29.00","accountId":"broker","hidden":true,)"
          R"("tradeHoldingId":"h1","tradeShares":10,"tradePricePerShare":8,"tradeFee":1,)"
          R"("createdAt":"2026-12-15T10:00:00.000Z","realizedGain":29})");
  EXPECT_EQ(json::numberMember(result, "proceeds"), 79);
  EXPECT_EQ(json::numberMember(result, "realizedGain"), 29);
  EXPECT_EQ(json::numberMember(result, "costBasisSold"), 50);
  EXPECT_EQ(text(*json::member(result, "transaction")), text("transactions", saleId));
  const json::Value& holding = record("holdings", "h1");
  EXPECT_EQ(text(*json::member(result, "holding")), text(holding));
  EXPECT_EQ(number("holdings", "h1", "shares"), 0);
  EXPECT_EQ(number("holdings", "h1", "costBasis"), 0);
  // Selling the last share closes the position in the same step, with no separate archive call.
  EXPECT_FALSE(json::isTrue(holding, "active"));
  EXPECT_EQ(shareHistory(), R"([{"date":"2026-12-10","shares":0}])");
  EXPECT_FALSE(json::isTrue(record("bills", "div"), "active")) << "no shares, no dividends";
  // The amount after the fee reaches the account. The sale is hidden but still counts towards the
  // balance.
  EXPECT_EQ(balance("broker"), 79);
}

TEST_F(Trades, BuysAndSalesReplayAtAverageCostInDateOrder) {
  // The sale is entered first although it is dated later. The purchase that follows changes what
  // this sale cost, so the sale has to be worked out again.
  run(Resource::Holdings,
      R"({"op":"sell","id":"h1","sharesSold":5,"saleDate":"2026-12-10","pricePerShare":12})");
  run(Resource::Holdings,
      R"({"op":"buy","id":"h1","sharesBought":10,"buyDate":"2026-12-01","pricePerShare":9.8,"fee":2})");
  // Ids follow the order of entry, not the dates: the sale is number 1 even though the purchase
  // comes before it in the replay.
  const std::string sale = countedId(1), purchase = countedId(2);
  // 10 at 50, then 10 more for 100 (20 at 150), then 5 sold at 12: 5/20 of 150 is 37.5.
  EXPECT_EQ(json::stringMember(record("transactions", purchase), "note"),
            "Bought 10 AAPL for 100.00");
  // The fee belongs to the cost of a purchase: 10 × 9.8 + 2 = 100.
  EXPECT_EQ(number("transactions", purchase, "amount"), 100);
  EXPECT_EQ(json::member(record("transactions", purchase), "realizedGain"), nullptr);
  // Sold for 5 × 12 = 60 less 37.5. Before the earlier purchase was entered, the same sale cost
  // 5/10 of 50 and gained 35, so this checks that old sales are rewritten.
  EXPECT_EQ(number("transactions", sale, "realizedGain"), 22.5);
  EXPECT_EQ(json::stringMember(record("transactions", sale), "note"),
            "Sold 5 AAPL · cost basis 37.50 · realized +22.50");
  EXPECT_EQ(number("holdings", "h1", "shares"), 15);
  // The sale takes 37.5 out of 150 and leaves 112.5 for the remaining 15 shares.
  EXPECT_EQ(number("holdings", "h1", "costBasis"), 112.5);
  // The point on the day of the sale has to rise from 5 to 15 when the earlier purchase arrives.
  // Adding only a new point for December 1 would leave the later one wrong.
  EXPECT_EQ(shareHistory(),
            R"([{"date":"2026-12-01","shares":20},{"date":"2026-12-10","shares":15}])");

  // A stated cost basis for the sale wins over the average.
  const json::Value& result = run(Resource::Holdings, R"({"op":"sell","id":"h1","sharesSold":5,
    "saleDate":"2026-12-12","pricePerShare":4,"costBasisSold":30})");
  // 5 × 4 = 20 less the stated 30 is a loss of 10.
  EXPECT_EQ(json::numberMember(result, "realizedGain"), -10);
  EXPECT_EQ(json::stringMember(record("transactions", countedId(3)), "note"),
            "Sold 5 AAPL · cost basis 30.00 · realized -10.00");
  // The stated 30 leaves the holding, 112.5 - 30 = 82.5. By the average it would have been 37.5,
  // so a stated basis also changes what later sales cost.
  EXPECT_EQ(number("holdings", "h1", "costBasis"), 82.5);
}

TEST_F(Trades, RefusesTradesThatCannotHappen) {
  // Each row breaks one rule and is otherwise valid, so its message shows which check refused it.
  // Selling 10.001 of 10 shares is already too much, and a missing price is refused rather than
  // read as zero. The holding "lost" is active but its account is gone, so the cash would have
  // nowhere to go.
  const struct {
    const char* payload;
    const char* message;
  } cases[] = {
      {R"({"op":"sell","id":"h1","sharesSold":1,"saleDate":"12/01/2026","pricePerShare":1})",
       "A valid sale date (YYYY-MM-DD) is required."},
      {R"({"op":"sell","id":"h1","sharesSold":0,"saleDate":"2026-12-01","pricePerShare":1})",
       "Shares sold must be a positive number."},
      {R"({"op":"sell","id":"h1","sharesSold":1,"saleDate":"2026-12-01","pricePerShare":-1})",
       "Sale price per share must be zero or a positive number."},
      {R"({"op":"sell","id":"gone","sharesSold":1,"saleDate":"2026-12-01","pricePerShare":1})",
       "Holding not found."},
      {R"({"op":"sell","id":"bond","sharesSold":1,"saleDate":"2026-12-01","pricePerShare":1})",
       "Only stock / ETF positions can be sold."},
      {R"({"op":"sell","id":"old","sharesSold":1,"saleDate":"2026-12-01","pricePerShare":1})",
       "This position is archived."},
      {R"({"op":"sell","id":"h1","sharesSold":10.001,"saleDate":"2026-12-01","pricePerShare":1})",
       "You hold 10 share(s); you can't sell more than that."},
      {R"({"op":"sell","id":"h1","sharesSold":1,"saleDate":"2026-12-01","pricePerShare":1,"fee":-1})",
       "Fee must be zero or positive."},
      {R"({"op":"sell","id":"lost","sharesSold":1,"saleDate":"2026-12-01","pricePerShare":1})",
       "Brokerage account not found for this holding."},
      {R"({"op":"buy","id":"h1","sharesBought":1,"buyDate":"","pricePerShare":1})",
       "A valid purchase date (YYYY-MM-DD) is required."},
      {R"({"op":"buy","id":"h1","sharesBought":-2,"buyDate":"2026-12-01","pricePerShare":1})",
       "Shares bought must be a positive number."},
      {R"({"op":"buy","id":"h1","sharesBought":1,"buyDate":"2026-12-01"})",
       "Purchase price per share must be zero or a positive number."},
      {R"({"op":"buy","id":"bond","sharesBought":1,"buyDate":"2026-12-01","pricePerShare":1})",
       "Only stock / ETF positions can be bought."},
      {R"({"op":"buy","id":"h1","sharesBought":1,"buyDate":"2026-12-01","pricePerShare":1,"fee":"x"})",
       "Fee must be zero or positive."},
      {R"({"op":"buy","id":"lost","sharesBought":1,"buyDate":"2026-12-01","pricePerShare":1})",
       "Brokerage account not found for this holding."},
  };
  // These cases run in turn on the same loaded position, so a payload that got through would
  // change the data for the rows after it.
  for (const auto& refused : cases)
    expectRefused(Resource::Holdings, refused.payload, refused.message);
}

TEST_F(Trades, MovingATradeLeavesASharedDayItsSharePoint) {
  // Two purchases share December 1 and one stands alone on the 5th. This is what decides below
  // whether a day keeps its point once a trade leaves it.
  for (const char* day : {"2026-12-01", "2026-12-01", "2026-12-05"})
    run(Resource::Holdings,
        std::string(R"({"op":"buy","id":"h1","sharesBought":1,"pricePerShare":10,"buyDate":")") +
            day + R"("})");
  const std::string first = countedId(1), third = countedId(3);
  // The history has one point per day with the count at the end of it: 10 + 1 + 1 = 12, then 13.
  EXPECT_EQ(shareHistory(),
            R"([{"date":"2026-12-01","shares":12},{"date":"2026-12-05","shares":13}])");

  // Moves one of the two purchases to the 3rd and changes its size and fee at the same time.
  const json::Value& result = run(
      Resource::Holdings, R"({"op":"editTrade","txnId":")" + first +
                              R"(","shares":2,"pricePerShare":10,"date":"2026-12-03","fee":1})");
  // December 1 keeps its point because the second purchase is still there, now with 11. The points
  // after the move rise too: 11 + 2 = 13, then 14.
  EXPECT_EQ(shareHistory(),
            R"([{"date":"2026-12-01","shares":11},{"date":"2026-12-03","shares":13},)"
            R"({"date":"2026-12-05","shares":14}])");
  // The amount is worked out again from the new values: 2 × 10 + 1 = 21.
  EXPECT_EQ(number("transactions", first, "amount"), 21);
  EXPECT_EQ(text(*json::member(result, "transaction")), text("transactions", first));
  EXPECT_EQ(text(*json::member(result, "holding")), text("holdings", "h1"));

  // This trade was the only one on the 5th, so that day's point must go with it. A point left
  // behind would show a change of shares on a day without a trade.
  run(Resource::Holdings, R"({"op":"editTrade","txnId":")" + third +
                              R"(","shares":1,"pricePerShare":10,"date":"2026-12-06"})");
  EXPECT_EQ(shareHistory(),
            R"([{"date":"2026-12-01","shares":11},{"date":"2026-12-03","shares":13},)"
            R"({"date":"2026-12-06","shares":14}])");

  // Deleting takes away the transaction and the point of its day, and the holding falls back to 13
  // shares.
  run(Resource::Holdings, R"({"op":"deleteTrade","txnId":")" + third + R"("})");
  EXPECT_FALSE(has("transactions", third));
  EXPECT_EQ(shareHistory(),
            R"([{"date":"2026-12-01","shares":11},{"date":"2026-12-03","shares":13}])");
  EXPECT_EQ(number("holdings", "h1", "shares"), 13);
  // The baseline of 50, the second purchase of 10 and the edited one of 21. The deleted trade
  // leaves nothing behind in the cost.
  EXPECT_EQ(number("holdings", "h1", "costBasis"), 50 + 10 + 21);
}

TEST_F(Trades, EditingASaleSetsOrClearsItsStatedCostBasis) {
  // States a cost of 10, where the average would give 25, so the two ways of costing the sale can
  // be told apart.
  run(Resource::Holdings,
      R"({"op":"sell","id":"h1","sharesSold":5,"saleDate":"2026-12-10","pricePerShare":12,"costBasisSold":10})");
  const std::string sale = countedId(1);
  run(Resource::Holdings, R"({"op":"editTrade","txnId":")" + sale +
                              R"(","shares":5,"pricePerShare":12,"date":"2026-12-10"})");
  EXPECT_EQ(number("transactions", sale, "tradeCostBasisSold"), 10) << "left out, it stays";
  // An explicit null is a request to clear the stated cost, unlike a member that is left out.
  // Treating both alike would either make it impossible to clear or lose it on each edit.
  run(Resource::Holdings,
      R"({"op":"editTrade","txnId":")" + sale +
          R"(","shares":5,"pricePerShare":12,"date":"2026-12-10","costBasisSold":null})");
  EXPECT_EQ(json::member(record("transactions", sale), "tradeCostBasisSold"), nullptr);
  // Back at the average: 5 × 12 = 60 less 5/10 of 50 is 35.
  EXPECT_EQ(number("transactions", sale, "realizedGain"), 35);
}

TEST_F(Trades, RefusesEditsOfTradesThatCannotBeFound) {
  // Three ways to have no holding: no link and an ordinary note, a link to a holding that does not
  // exist, and a trade note whose ticker matches no holding.
  load(R"({"accounts":[{"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,
    "currency":"USD","active":true}],"transactions":[
    {"id":"plain","type":"payment","amount":1,"currency":"USD","accountId":"broker","note":"coffee"},
    {"id":"orphan","type":"payment","amount":1,"currency":"USD","accountId":"broker","tradeHoldingId":"gone"},
    {"id":"stray","type":"payment","amount":1,"currency":"USD","accountId":"broker","note":"Bought 1 ZZZ for 1.00"}]})");
  // The rows with bad shares, price or date use "plain", which could not be edited anyway. That
  // they report the bad value shows that the input is checked before the trade is looked up.
  // "plain" and "stray" differ in their message because only the note of "stray" reads as a trade.
  const struct {
    const char* payload;
    const char* message;
  } cases[] = {
      {R"({"op":"editTrade","shares":1,"pricePerShare":1,"date":"2026-12-01"})",
       "Missing trade id."},
      {R"({"op":"editTrade","txnId":"plain","shares":0,"pricePerShare":1,"date":"2026-12-01"})",
       "Shares must be a positive number."},
      {R"({"op":"editTrade","txnId":"plain","shares":1,"pricePerShare":-1,"date":"2026-12-01"})",
       "Price per share must be zero or a positive number."},
      {R"({"op":"editTrade","txnId":"plain","shares":1,"pricePerShare":1,"date":"x"})",
       "A valid date (YYYY-MM-DD) is required."},
      {R"({"op":"editTrade","txnId":"gone","shares":1,"pricePerShare":1,"date":"2026-12-01"})",
       "Trade not found."},
      {R"({"op":"editTrade","txnId":"plain","shares":1,"pricePerShare":1,"date":"2026-12-01"})",
       "This trade is not linked to a holding."},
      {R"({"op":"editTrade","txnId":"orphan","shares":1,"pricePerShare":1,"date":"2026-12-01"})",
       "Holding not found for this trade."},
      {R"({"op":"deleteTrade","txnId":"stray"})", "Holding not found for this trade."},
      {R"({"op":"deleteTrade"})", "Missing trade id."},
      {R"({"op":"deleteTrade","txnId":"gone"})", "Trade not found."},
  };
  for (const auto& refused : cases)
    expectRefused(Resource::Holdings, refused.payload, refused.message);
}

TEST_F(Trades, OlderTradeEntriesAreAdoptedBeforeTheFirstNewTrade) {
  // Only b and s match h1. The others each miss in one way: another ticker, another account, or a
  // category that is not used for trades. The sale is matched although its note is in lower case
  // and its category is dividends.
  load(R"({"accounts":[{"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,
    "currency":"USD","active":true}],
    "holdings":[{"id":"h1","kind":"security","accountId":"broker","name":"Apple","costBasis":200,
      "currency":"USD","active":true,"ticker":"AAPL","shares":15}],
    "transactions":[
     {"id":"b","type":"payment","date":"2026-03-01","amount":100,"currency":"USD","category":"investment",
      "accountId":"broker","note":"Bought 10 AAPL for 100.00"},
     {"id":"s","type":"income","date":"2026-04-01","amount":60,"currency":"USD","category":"dividends",
      "realizedGain":10,"accountId":"broker","note":"sold 5 aapl · cost basis 50.00 · realized +10.00"},
     {"id":"other","type":"payment","date":"2026-03-01","amount":30,"currency":"USD","category":"investment",
      "accountId":"broker","note":"Bought 3 MSFT for 30.00"},
     {"id":"elsewhere","type":"payment","date":"2026-03-01","amount":30,"currency":"USD","category":"investment",
      "accountId":"bank","note":"Bought 3 AAPL for 30.00"},
     {"id":"spending","type":"payment","date":"2026-03-01","amount":30,"currency":"USD","category":"shopping",
      "accountId":"broker","note":"Bought 3 AAPL for 30.00"}]})");
  // The older entries have no link, so a purchase added without them would treat all 15 shares as
  // the baseline.
  run(Resource::Holdings,
      R"({"op":"buy","id":"h1","sharesBought":1,"buyDate":"2026-12-01","pricePerShare":10})");
  const json::Value& purchase = record("transactions", "b");
  EXPECT_EQ(json::stringMember(purchase, "tradeHoldingId"), "h1");
  // Shares and price are read from the older entry: the note says 10 for 100.00, which makes 10
  // each, with a fee of 0.
  EXPECT_EQ(number("transactions", "b", "tradeShares"), 10);
  EXPECT_EQ(number("transactions", "b", "tradePricePerShare"), 10);
  EXPECT_EQ(number("transactions", "b", "tradeFee"), 0);
  EXPECT_EQ(json::stringMember(record("transactions", "s"), "tradeHoldingId"), "h1");
  // Adopting one of these by mistake would count its shares as traded and push the baseline off.
  for (const char* untouched : {"other", "elsewhere", "spending"})
    EXPECT_EQ(json::member(record("transactions", untouched), "tradeHoldingId"), nullptr)
        << untouched;
  // Before the adopted trades: 15 - (10 - 5) shares for 200 - (100 - 50).
  const json::Value& holding = record("holdings", "h1");
  // The cost of 50 taken out by the sale is in its note and also follows from the amount less the
  // gain, 60 - 10.
  EXPECT_EQ(json::numberMember(holding, "baselineShares"), 10);
  EXPECT_EQ(json::numberMember(holding, "baselineCostBasis"), 150);
  // Replaying from the baseline gives 10 + 10 - 5 + 1 = 16, which is the 15 held before plus the
  // new share.
  EXPECT_EQ(json::numberMember(holding, "shares"), 16);
}

TEST_F(Trades, AnOlderTradeFindsItsHoldingByTheTickerInItsNote) {
  // The whole position comes from this one unlinked purchase: 10 shares for 100 in both records.
  load(R"({"accounts":[{"id":"broker","name":"Broker","kind":"brokerage","openingBalance":0,
    "currency":"USD","active":true}],
    "holdings":[{"id":"h1","kind":"security","accountId":"broker","name":"Apple","costBasis":100,
      "currency":"USD","active":true,"ticker":"AAPL","shares":10}],
    "transactions":[{"id":"b","type":"payment","date":"2026-03-01","amount":100,"currency":"USD",
      "category":"investment","accountId":"broker","note":"Bought 10 AAPL for 100.00"}]})");
  // Editing has to adopt the trade first, since without a link there is no holding to replay. The
  // baseline must be set from the old amount, before the new price is written.
  run(Resource::Holdings,
      R"({"op":"editTrade","txnId":"b","shares":10,"pricePerShare":12,"date":"2026-03-01"})");
  EXPECT_EQ(json::stringMember(record("transactions", "b"), "tradeHoldingId"), "h1");
  EXPECT_EQ(number("transactions", "b", "amount"), 120);
  // With a baseline of nothing, the cost is just the edited trade, 10 × 12 = 120.
  EXPECT_EQ(number("holdings", "h1", "costBasis"), 120);
  // 10 held less 10 bought leaves none from before the trade. A baseline still at 10 would double
  // the position on replay.
  EXPECT_EQ(number("holdings", "h1", "baselineShares"), 0);
}

} // namespace
} // namespace quorrel::testing
