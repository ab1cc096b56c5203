// Reading loose values the way the settings and planning cleaning does: numbers as JavaScript's
// Number() gives them, clamped ranges with defaults, and lists of cleaned texts.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/number_text.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations {

// Number(value): a number as it is, text through Number(), true 1, false and null 0; a missing
// value, a list or an object NaN.
double numberOf(const json::Value* value);
// The value as a finite number, or nothing.
std::optional<double> finiteNumberOf(const json::Value* value);

// The finite number clamped into [low, high], else `fallback`.
double clampedNumber(const json::Value* value, double low, double high, double fallback);
// The same, rounded to a whole number first.
double clampedWholeNumber(const json::Value* value, double low, double high, double fallback);

// A category name as budgets and groups compare it: trimmed, lower-cased, `other-…` as `other`.
std::string foldedCategory(std::string_view text);

// The string items of a list, each through `clean`; empty results and repeats dropped.
std::vector<std::string> cleanTexts(const json::Value* list,
                                    const std::function<std::string(std::string_view)>& clean);

json::Value textList(const std::vector<std::string>& texts, json::Allocator& allocator);

// The text, trimmed and cut to `units` UTF-16 code units.
std::string trimmedPrefix(std::string_view text, std::size_t units);

} // namespace quorrel::operations
