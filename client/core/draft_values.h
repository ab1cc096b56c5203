// Reading the loose values of a form draft: texts are trimmed strings, numbers may be typed text
// with thousands separators, and a value counts as given unless missing, null or empty.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>

namespace quorrel {

// The trimmed String(value); null or missing gives "".
std::string draftText(const json::Value& draft, std::string_view key);
// A number as it is, else the text with every comma removed read by Number(); NaN when that is
// not finite ("1,234.50" is 1234.5, "abc" is NaN, "" is 0).
double draftNumber(const json::Value& draft, std::string_view key);
double draftNumber(const json::Value* value);
// Neither missing, null nor the empty string.
bool draftGiven(const json::Value& draft, std::string_view key);

} // namespace quorrel
