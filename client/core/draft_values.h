// Reading the loose values of a form draft: texts are trimmed strings, numbers may be typed text
// with thousands separators, and a value counts as given unless missing, null or empty.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>

namespace quorrel {

// What a form field can hold: nothing (missing or null), a text or a number. A list, an object or
// a boolean is none of these, and reads as no text and no number below instead of as its
// JavaScript String() ("1,2", "[object Object]", "true"), which would store something other
// than what was given.
bool isFormValue(const json::Value* value);
bool draftHoldsFormValue(const json::Value& draft, std::string_view key);

// The trimmed text, or String(number); "" for null, missing or anything that is not a form value.
std::string draftText(const json::Value& draft, std::string_view key);
// A number as it is, else the text with every comma removed read by Number(); NaN when that is
// not finite or the value is not a form value ("1,234.50" is 1234.5, "abc" is NaN, "" is 0).
double draftNumber(const json::Value& draft, std::string_view key);
double draftNumber(const json::Value* value);
// Neither missing, null nor the empty string.
bool draftGiven(const json::Value& draft, std::string_view key);

} // namespace quorrel
