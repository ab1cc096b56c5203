// The `prices` resource: recording and removing a ticker's price on a date.
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/accounts/price_history.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"
#include "client/core/validators/validators.h"

#include <string>

namespace quorrel::operations::accounts {
namespace {

// Records and removes prices in `priceHistory`, a list ordered by ticker and then date.
// writePricePoint overwrites a matching point where it stands, or has insertInOrder place a new
// one using the comparison here. upsertPrice validates the payload before calling it, while
// deletePrice checks only that both keys are given and hands the removal to removeRecords.
bool pointBefore(const json::Value& left, const json::Value& right) {
  const std::string_view leftTicker = json::stringMember(left, "ticker");
  const std::string_view rightTicker = json::stringMember(right, "ticker");
  if (leftTicker != rightTicker) return leftTicker < rightTicker;
  return json::stringMember(left, "date") < json::stringMember(right, "date");
}

} // namespace

const json::Value& writePricePoint(OperationContext& context, std::string_view ticker,
                                   std::string_view date, double price) {
  json::Value& points = writableList(context, "priceHistory");
  for (json::Value& point : points.GetArray()) {
    // Compares the ticker exactly, so callers pass it in its stored spelling; deletePrice ignores
    // case instead.
    if (json::stringMember(point, "ticker") != ticker || json::stringMember(point, "date") != date)
      continue;
    json::setMember(point, "price", price, context.allocator());
    markRecord(context, "priceHistory", point);
    return point;
  }
  json::Value point(rapidjson::kObjectType);
  json::setMember(point, "ticker", ticker, context.allocator());
  json::setMember(point, "date", date, context.allocator());
  json::setMember(point, "price", price, context.allocator());
  // With A/1, B/1 and B/3 stored, B/2 lands between the two B points.
  insertInOrder(context, "priceHistory", std::move(point), pointBefore);
  // insertInOrder takes the point over and returns nothing, so the stored one is found again by
  // its keys.
  for (const json::Value& stored : points.GetArray())
    if (json::stringMember(stored, "ticker") == ticker &&
        json::stringMember(stored, "date") == date)
      return stored;
  return points[points.Size() - 1];
}

void upsertPrice(OperationContext& context) {
  // Owns the memory of the validated record, so it has to outlive the write below.
  json::Document scratch;
  const json::Value clean = validatePrice(context.payload, scratch.GetAllocator());
  setResult(context, "price",
            writePricePoint(context, json::stringMember(clean, "ticker"),
                            json::stringMember(clean, "date"),
                            json::numberMember(clean, "price").value_or(0)));
}

void deletePrice(OperationContext& context) {
  const std::string ticker = jsUpperCase(textArgument(context.payload, "ticker"));
  const std::string date = textArgument(context.payload, "date");
  if (ticker.empty() || date.empty()) validation::fail("A ticker and date are required.");
  // Finding no such point is not an error: nothing is removed or marked, and the count is ignored.
  removeRecords(context, "priceHistory", [&](const json::Value& point) {
    return jsUpperCase(json::stringMember(point, "ticker")) == ticker &&
           json::stringMember(point, "date") == date;
  });
}

} // namespace quorrel::operations::accounts
