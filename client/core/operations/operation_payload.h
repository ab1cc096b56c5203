// Reading an operation's payload (ids and arguments), the failures that are not the person's to
// fix, and filling the operation's result.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/operation_context.h"

#include <string>
#include <string_view>

namespace quorrel::operations {

// The payload's `id` as text, else "Missing {what} id.".
std::string requireRecordId(const json::Value& payload, std::string_view what);
// The payload member `key` as text, else "Missing {what} id." (for ids not named `id`).
std::string requireIdMember(const json::Value& payload, std::string_view key,
                            std::string_view what);
// A record that is gone, where the page shows only "Something went wrong.".
[[noreturn]] void failMissingRecord(std::string_view message);
// "Unknown operation.".
[[noreturn]] void failUnknownOperation();

// A number argument, or text holding one ("1,234.5"); NaN when missing, null, blank or not numeric.
double numberArgument(const json::Value& payload, std::string_view key);
// A text argument, trimmed (String() of anything else); empty when missing or null.
std::string textArgument(const json::Value& payload, std::string_view key);

// A result member, copied into the result document.
void setResult(OperationContext& context, std::string_view key, const json::Value& value);
void setResultNumber(OperationContext& context, std::string_view key, double value);

} // namespace quorrel::operations
