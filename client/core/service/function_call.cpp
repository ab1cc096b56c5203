// Building function-call requests and reading their results.
#include "client/core/service/function_call.h"

#include "client/core/json_access.h"

namespace quorrel::service {

// Wraps parameters in a call envelope and unwraps the answer; both directions deep-copy into the
// returned document's own allocator, so neither result depends on the lifetime of its input.
json::Document functionCallBody(std::string_view function, const json::Value& params) {
  json::Document body(rapidjson::kObjectType);
  auto& allocator = body.GetAllocator();
  json::setMember(body, "fn", function, allocator);
  json::setMember(body, "params", json::deepCopy(params, allocator), allocator);
  return body;
}

json::Document functionCallResult(const json::Value& answer) {
  // Starts out as JSON null, which is what remains without a result.
  json::Document result;
  if (const json::Value* value = json::member(answer, "result"))
    result.CopyFrom(*value, result.GetAllocator());
  return result;
}

} // namespace quorrel::service
