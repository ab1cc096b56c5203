// Payload ids and arguments, failures that are not validation, and result members.
#include "client/core/operations/operation_payload.h"

#include "client/core/draft_values.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"

#include <limits>
#include <stdexcept>

namespace quorrel::operations {

// Reads ids and arguments from an operation's payload and fills its result. The id readers throw
// through failMissingRecord, while numberArgument and textArgument answer absent input with NaN or
// an empty text and leave the decision to the caller. The two result setters turn the result into
// an object on first use.
std::string requireRecordId(const json::Value& payload, std::string_view what) {
  return requireIdMember(payload, "id", what);
}

std::string requireIdMember(const json::Value& payload, std::string_view key,
                            std::string_view what) {
  const json::Value* id = json::member(payload, key);
  // An empty string passes here; a missing member or a value of another type fails.
  if (!id || !id->IsString()) failMissingRecord("Missing " + std::string(what) + " id.");
  return std::string(json::asStringView(*id));
}

void failMissingRecord(std::string_view message) {
  throw std::runtime_error(std::string(message));
}

void failUnknownOperation() {
  throw std::runtime_error("Unknown operation.");
}

double numberArgument(const json::Value& payload, std::string_view key) {
  // The dereference below relies on draftGiven having turned a missing member away.
  if (!draftGiven(payload, key)) return std::numeric_limits<double>::quiet_NaN();
  const json::Value* value = json::member(payload, key);
  if (value->IsString() && draftText(payload, key).empty())
    return std::numeric_limits<double>::quiet_NaN();
  // Booleans, arrays and objects end here instead of reaching draftNumber.
  if (!value->IsNumber() && !value->IsString()) return std::numeric_limits<double>::quiet_NaN();
  return draftNumber(value);
}

std::string textArgument(const json::Value& payload, std::string_view key) {
  const json::Value* value = json::member(payload, key);
  if (value == nullptr || value->IsNull()) return {};
  return jsTrim(value->IsString() ? json::asStringView(*value) : json::jsString(*value));
}

void setResult(OperationContext& context, std::string_view key, const json::Value& value) {
  // SetObject discards existing members, so it must not run on a result that is already an object.
  if (!context.result.IsObject()) context.result.SetObject();
  json::setMember(context.result, key, json::deepCopy(value, context.resultAllocator()),
                  context.resultAllocator());
}

void setResultNumber(OperationContext& context, std::string_view key, double value) {
  if (!context.result.IsObject()) context.result.SetObject();
  json::setMember(context.result, key, value, context.resultAllocator());
}

} // namespace quorrel::operations
