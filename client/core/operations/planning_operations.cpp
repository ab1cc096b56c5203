// The `scenarios` and `events` resources: saving the whole list of each.
#include "client/core/json_access.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/planning_records.h"
#include "client/core/operations/resources.h"

namespace quorrel::operations {
namespace {

// Replaces the document's list with the clean one and returns it.
void replaceList(OperationContext& context, std::string_view name, json::Value clean) {
  // The result is copied first because the move below empties `clean`.
  json::setMember(context.result, name, json::deepCopy(clean, context.resultAllocator()),
                  context.resultAllocator());
  json::setMember(context.document, name, std::move(clean), context.allocator());
  context.touched.member(name);
}

const json::Value& argument(const json::Value& payload, std::string_view key) {
  // Static, so the reference outlives the call. The null value is not an array, and the cleaning
  // turns it into an empty list: a save without its argument clears the stored list.
  static const json::Value none;
  const json::Value* value = json::member(payload, key);
  return value ? *value : none;
}

} // namespace

void runScenarioOperation(std::string_view op, OperationContext& context) {
  if (op != "save") failUnknownOperation();
  // The list is built with the document's allocator, which lets replaceList move it in without a
  // copy.
  replaceList(context, "scenarios",
              cleanScenarios(argument(context.payload, "scenarios"), context.allocator()));
}

void runEventOperation(std::string_view op, OperationContext& context) {
  if (op != "save") failUnknownOperation();
  // The standalone list has its own limit, separate from the one for events inside a scenario.
  replaceList(
      context, "events",
      cleanRiskEvents(argument(context.payload, "events"), kMaxRiskEvents, context.allocator()));
}

} // namespace quorrel::operations
