// The function-call form of a few endpoints: POST {fn, params}, answer {result}.
#pragma once

#include "client/core/json.h"

#include <string_view>

namespace quorrel::service {

// {"fn": function, "params": a copy of params}.
json::Document functionCallBody(std::string_view function, const json::Value& params);

// A copy of the answer's `result`; null when the answer is not an object or has no result.
json::Document functionCallResult(const json::Value& answer);

} // namespace quorrel::service
