// Recording and removing prices.
#include "client/core/json_access.h"
#include "tests/core/operations/accounts/operation_fixture.h"

namespace quorrel::testing {
namespace {

// Runs the price `upsert` and `delete` operations and compares the text of the whole stored list,
// so record order and leftover members count too. Points are kept by ticker and then date, with
// one for each pair. Each test loads its own list, and run checks the marks after each operation
// that succeeds.
class Prices : public OperationTest {};

TEST_F(Prices, UpsertKeepsOnePointPerTickerAndDateInOrder) {
  load(R"({"priceHistory":[
    {"ticker":"AAPL","date":"2026-01-01","price":1,"updatedAt":"2026-01-01T00:00:00.000Z"},
    {"ticker":"MSFT","date":"2026-01-01","price":2}]})");
  // The ticker is trimmed and put in capitals, and a price given as text is stored as a number.
  const json::Value& result = run(
      Resource::Prices, R"({"op":"upsert","ticker":" aapl ","date":"2026-02-01","price":"3.5"})");
  EXPECT_EQ(text(*json::member(result, "price")),
            R"({"ticker":"AAPL","date":"2026-02-01","price":3.5})");
  // The same ticker and date replace the price in place, and the record keeps its updatedAt.
  run(Resource::Prices, R"({"op":"upsert","ticker":"AAPL","date":"2026-01-01","price":1.5})");
  // Zero is a valid price. ZZZ sorts last despite its earlier date, because the ticker is compared
  // first.
  run(Resource::Prices, R"({"op":"upsert","ticker":"ZZZ","date":"2025-01-01","price":0})");
  EXPECT_EQ(
      text(list("priceHistory")),
      R"([{"ticker":"AAPL","date":"2026-01-01","price":1.5,"updatedAt":"2026-01-01T00:00:00.000Z"},)"
      R"({"ticker":"AAPL","date":"2026-02-01","price":3.5},)"
      R"({"ticker":"MSFT","date":"2026-01-01","price":2},)"
      R"({"ticker":"ZZZ","date":"2025-01-01","price":0}])");
  expectRefused(Resource::Prices, R"({"op":"upsert","ticker":"AAPL","date":"2026-01-01"})",
                "Price must be zero or a positive number.");
}

TEST_F(Prices, AnUnorderedListIsPutInOrder) {
  load(R"({"priceHistory":[{"ticker":"MSFT","date":"2026-01-01","price":2},
    {"ticker":"AAPL","date":"2026-01-01","price":1}]})");
  run(Resource::Prices, R"({"op":"upsert","ticker":"BBB","date":"2026-01-01","price":3})");
  EXPECT_EQ(text(list("priceHistory")), R"([{"ticker":"AAPL","date":"2026-01-01","price":1},)"
                                        R"({"ticker":"BBB","date":"2026-01-01","price":3},)"
                                        R"({"ticker":"MSFT","date":"2026-01-01","price":2}])");
  // AAPL and MSFT change places without changing content, so the list has to be marked as a whole
  // to pass the order check in run.
  EXPECT_TRUE(touched_.touchesMember("priceHistory"));
}

TEST_F(Prices, DeleteRemovesThePointOfThatTickerAndDate) {
  load(R"({"priceHistory":[{"ticker":"AAPL","date":"2026-01-01","price":1},
    {"ticker":"AAPL","date":"2026-02-01","price":2}]})");
  run(Resource::Prices, R"({"op":"delete","ticker":"aapl","date":"2026-01-01"})");
  EXPECT_EQ(text(list("priceHistory")), R"([{"ticker":"AAPL","date":"2026-02-01","price":2}])");
  expectRefused(Resource::Prices, R"({"op":"delete","ticker":"AAPL"})",
                "A ticker and date are required.");
  expectRefused(Resource::Prices, R"({"op":"delete","date":"2026-02-01"})",
                "A ticker and date are required.");
  // An unknown operation is an ordinary error, not a ValidationError.
  expectFailure(Resource::Prices, R"({"op":"clear"})", "Unknown operation.");
}

} // namespace
} // namespace quorrel::testing
