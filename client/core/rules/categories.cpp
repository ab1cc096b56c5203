// The category vocabulary.
#include "client/core/rules/categories.h"

#include "client/core/document.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"

#include <cmath>
#include <limits>

namespace quorrel {
namespace {

// Moves categories between their stored names and the pieces that forms and maps work with.
// composeCategory folds a choice and a description into one name and splitCategory takes a name
// apart, while the two group key functions do the same for map keys. The family tests compare the
// canonical form, except the one for `untracked`, which wants the exact name.
constexpr std::string_view kOtherPrefix = "other-";
constexpr char kKeySeparator = '\x1F';

// The byte length of the UTF-8 character that starts at `at`.
std::size_t characterLength(std::string_view text, std::size_t at) {
  // Continuation bytes look like 10xxxxxx, so masking with 0xC0 leaves 0x80; é (C3 A9) gives 2.
  // The result is at least 1, so `at` must lie inside the text.
  std::size_t end = at + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    ++end;
  return end - at;
}

} // namespace

bool isOtherCategory(std::string_view name) {
  return baseCategory(name) == "other";
}
bool isAtmCategory(std::string_view name) {
  return baseCategory(name) == "atm";
}
bool isInterestCategory(std::string_view name) {
  return baseCategory(name) == "interest";
}
bool isUntrackedCategory(std::string_view name) {
  return name == "untracked";
}

std::string customCategoryText(std::string_view name) {
  return name.starts_with(kOtherPrefix) ? std::string(name.substr(kOtherPrefix.size()))
                                        : std::string();
}

std::string composeCategory(std::string_view choice, std::string_view text) {
  if (choice != "other") return std::string(choice);
  const std::string description = jsLowerCase(jsTrim(text));
  // A blank description falls back to plain `other`, so no name is stored as a bare `other-`.
  return description.empty() ? std::string("other") : std::string(kOtherPrefix) + description;
}

CategoryChoice splitCategory(std::string_view name, const json::Value& known) {
  if (jsTrim(name).empty()) return {};
  // Tested before the known list, so an Other name is split even when the form offers it whole.
  if (isOtherCategory(name)) return {"other", customCategoryText(name)};
  if (known.IsArray())
    for (const json::Value& entry : known.GetArray())
      if (entry.IsString() && json::asStringView(entry) == name) return {std::string(name), {}};
  // If `pets` is not offered it comes back as `other` with the text `pets`, which composeCategory
  // would store as `other-pets`.
  return {"other", std::string(name)};
}

std::string capitalizeLabel(std::string_view label) {
  const std::string trimmed = jsTrim(label);
  if (trimmed.empty()) return trimmed;
  // Measured in bytes so that an accented first letter is not cut in half.
  const std::size_t first = characterLength(trimmed, 0);
  return jsUpperCase(std::string_view(trimmed).substr(0, first)) +
         jsLowerCase(std::string_view(trimmed).substr(first));
}

std::vector<EntryPart> entryParts(const json::Value& entry) {
  std::vector<EntryPart> parts;
  if (const json::Value* splits = json::arrayMember(entry, "splits"); splits && !splits->Empty()) {
    for (const json::Value& split : splits->GetArray()) {
      const std::string_view category = json::stringMember(split, "category");
      const std::optional<double> amount = json::numberMember(split, "amount");
      if (category.empty() || !amount || !std::isfinite(*amount)) {
        // One unusable part discards those already gathered, so the entry counts whole under its
        // own category instead of partly.
        parts.clear();
        break;
      }
      parts.push_back({std::string(category), *amount});
    }
    if (!parts.empty()) return parts;
  }
  // A missing amount becomes NaN, not 0, and turns any sum it enters into NaN. The category may be
  // empty here.
  parts.push_back(
      {std::string(json::stringMember(entry, "category")),
       json::numberMember(entry, "amount").value_or(std::numeric_limits<double>::quiet_NaN())});
  return parts;
}

std::string categoryGroupKey(std::string_view category, std::string_view group) {
  std::string key(category);
  // The category itself must not contain the separator, since the key is later split at the first
  // one.
  if (!group.empty()) {
    key += kKeySeparator;
    key += group;
  }
  return key;
}

CategoryAndGroup splitCategoryGroupKey(std::string_view key) {
  const std::size_t separator = key.find(kKeySeparator);
  if (separator == std::string_view::npos) return {std::string(key), {}};
  return {std::string(key.substr(0, separator)), std::string(key.substr(separator + 1))};
}

} // namespace quorrel
