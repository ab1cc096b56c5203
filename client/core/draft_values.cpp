// Reading form drafts.
#include "client/core/draft_values.h"

#include "client/core/js_text.h"
#include "client/core/json_access.h"

#include <cmath>
#include <limits>

namespace quorrel {

// Reads the values of a form draft as text or number, with one shared test of which JSON types are
// acceptable. draftText and draftNumber apply that test first and fall back to "" or NaN when it
// fails, while draftGiven skips it and asks only whether something is there.
bool isFormValue(const json::Value* value) {
  return value == nullptr || value->IsNull() || value->IsString() || value->IsNumber();
}

bool draftHoldsFormValue(const json::Value& draft, std::string_view key) {
  return isFormValue(json::member(draft, key));
}

std::string draftText(const json::Value& draft, std::string_view key) {
  const json::Value* value = json::member(draft, key);
  if (value == nullptr || value->IsNull() || !isFormValue(value)) return {};
  if (value->IsString()) return jsTrim(json::asStringView(*value));
  return jsTrim(json::jsString(*value));
}

double draftNumber(const json::Value* value) {
  if (!isFormValue(value)) return std::numeric_limits<double>::quiet_NaN();
  if (value != nullptr && value->IsNumber()) {
    const double number = value->GetDouble();
    return std::isfinite(number) ? number : std::numeric_limits<double>::quiet_NaN();
  }
  // Missing and null become empty text, which jsNumber reads as 0. Callers that must tell a blank
  // field from a zero need draftGiven.
  std::string text = value == nullptr || value->IsNull() ? std::string() : json::jsString(*value);
  // Comma positions are not checked: "1,2,3" reads as 123.
  std::erase(text, ',');
  const double number = jsNumber(text);
  return std::isfinite(number) ? number : std::numeric_limits<double>::quiet_NaN();
}

double draftNumber(const json::Value& draft, std::string_view key) {
  return draftNumber(json::member(draft, key));
}

bool draftGiven(const json::Value& draft, std::string_view key) {
  const json::Value* value = json::member(draft, key);
  if (value == nullptr || value->IsNull()) return false;
  // The text is not trimmed, so a string of spaces counts as given although draftText returns ""
  // for it.
  return !(value->IsString() && value->GetStringLength() == 0);
}

} // namespace quorrel
