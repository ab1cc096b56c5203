// Number(), ranges and text lists for cleaning stored values.
#include "client/core/operations/clean_values.h"

#include "client/core/document.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace quorrel::operations {

// Turns loosely typed JSON values into plain numbers, category names and text lists. The number
// readers build on one another: numberOf gives NaN for whatever has no number, finiteNumberOf
// turns NaN and the infinities into nothing, and the two clamping readers turn nothing into the
// caller's fallback. The text functions trim and fold strings; cleanTexts reads a JSON list into
// strings and textList builds one from them.
double numberOf(const json::Value* value) {
  if (!value) return std::numeric_limits<double>::quiet_NaN();
  if (value->IsNumber()) return value->GetDouble();
  if (value->IsString()) return jsNumber(json::asStringView(*value));
  if (value->IsBool()) return value->IsTrue() ? 1 : 0;
  if (value->IsNull()) return 0;
  return std::numeric_limits<double>::quiet_NaN();
}

std::optional<double> finiteNumberOf(const json::Value* value) {
  const double number = numberOf(value);
  return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

double clampedNumber(const json::Value* value, double low, double high, double fallback) {
  const std::optional<double> number = finiteNumberOf(value);
  // Null reads as 0, so it is clamped like any number and does not reach `fallback`. The fallback
  // is returned as given, without clamping, and std::clamp needs low <= high.
  return number ? std::clamp(*number, low, high) : fallback;
}

double clampedWholeNumber(const json::Value* value, double low, double high, double fallback) {
  const std::optional<double> number = finiteNumberOf(value);
  // Rounding comes first so that the range has the last word: with a range of 1 to 4, 4.6 rounds
  // to 5 and is then clamped to 4.
  return number ? std::clamp(jsRound(*number), low, high) : fallback;
}

std::string foldedCategory(std::string_view text) {
  const std::string lowered = jsLowerCase(jsTrim(text));
  // The result gets its own string because `lowered` ends with this call.
  return std::string(baseCategory(lowered));
}

std::vector<std::string> cleanTexts(const json::Value* list,
                                    const std::function<std::string(std::string_view)>& clean) {
  std::vector<std::string> texts;
  if (!list || !list->IsArray()) return texts;
  std::unordered_set<std::string> seen;
  for (const json::Value& item : list->GetArray()) {
    if (!item.IsString()) continue;
    std::string text = clean(json::asStringView(item));
    // Repeats are judged on the cleaned text, so two items that differ only in what `clean`
    // removes count as one and the first keeps its place.
    if (text.empty() || !seen.insert(text).second) continue;
    texts.push_back(std::move(text));
  }
  return texts;
}

json::Value textList(const std::vector<std::string>& texts, json::Allocator& allocator) {
  json::Value list(rapidjson::kArrayType);
  list.Reserve(static_cast<json::SizeType>(texts.size()), allocator);
  for (const std::string& text : texts)
    list.PushBack(json::makeString(text, allocator), allocator);
  return list;
}

std::string trimmedPrefix(std::string_view text, std::size_t units) {
  return utf16Prefix(jsTrim(text), units);
}

} // namespace quorrel::operations
