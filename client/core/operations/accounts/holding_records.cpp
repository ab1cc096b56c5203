// Holding look-up and share history.
#include "client/core/operations/accounts/holding_records.h"

#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"

#include <string>

namespace quorrel::operations::accounts {
namespace {

// Finds the holding an operation names and keeps a holding's share history, a list with one point
// per date that is cut to this many points.
constexpr json::SizeType kShareHistoryLimit = 600;

} // namespace

bool isSecurity(const json::Value& holding) {
  return json::stringMember(holding, "kind") == "security";
}

json::Value& holdingOfPayload(OperationContext& context, MissingHolding missing) {
  const std::string id = requireRecordId(context.payload, "holding");
  json::Value* holding = findById(writableList(context, "holdings"), id);
  if (holding) return *holding;
  // Both failures leave by throwing, so no path reaches the end without a holding.
  if (missing == MissingHolding::Named) validation::fail("Holding not found.");
  failMissingRecord("Holding not found.");
}

void setSharePointOn(json::Value& holding, std::string_view date, double shares,
                     json::Allocator& allocator) {
  json::Value* history = json::arrayMember(holding, "shareHistory");
  if (!history) {
    json::setMember(holding, "shareHistory", json::Value(rapidjson::kArrayType), allocator);
    // Looked up again, because the array to edit is now the one inside the holding.
    history = json::arrayMember(holding, "shareHistory");
  }
  setDatedPoint(*history, date, "shares", shares, allocator);
  // The oldest points sit in front and go first, so a date earlier than all points of a full
  // history is dropped again at once.
  while (history->Size() > kShareHistoryLimit)
    history->Erase(history->Begin());
}

bool removeSharePointOn(json::Value& holding, std::string_view date) {
  json::Value* history = json::arrayMember(holding, "shareHistory");
  return history && removeDatedPoint(*history, date);
}

} // namespace quorrel::operations::accounts
