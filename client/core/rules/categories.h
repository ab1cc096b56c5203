// The category vocabulary: the "Other" family, reserved names, composed names and entry parts.
// The canonical form (`baseCategory`) and the reserved test (`isReservedCategory`) live in
// client/core/document.h.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel {

// `other`, or `other-` followed by the user's own description.
bool isOtherCategory(std::string_view name);
bool isAtmCategory(std::string_view name);
bool isInterestCategory(std::string_view name);
bool isUntrackedCategory(std::string_view name);

// The description of an `other-` name ("other-pet care" gives "pet care"); empty for any other.
std::string customCategoryText(std::string_view name);

// The stored name for a choice made in a form: choice `other` with a description gives
// `other-` and the description trimmed and lower-cased; any other choice is itself.
std::string composeCategory(std::string_view choice, std::string_view text);

// A stored name taken back apart for a form. `choice` is empty for a blank name.
struct CategoryChoice {
  std::string choice;
  std::string text;
  friend bool operator==(const CategoryChoice&, const CategoryChoice&) = default;
};
// `known` is the list the form offers; a name outside it becomes `other` with the whole name as
// its description.
CategoryChoice splitCategory(std::string_view name, const json::Value& known);

// A group label: trimmed, first letter upper case, the rest lower case.
std::string capitalizeLabel(std::string_view label);

struct EntryPart {
  std::string category;
  double amount = 0;
};
// The entry's split parts when every part has a category and a finite amount, else one part of
// the entry's own category and amount.
std::vector<EntryPart> entryParts(const json::Value& entry);

// A category and the group it is filed under as one map key: the two joined by U+001F, or the
// category alone without a group.
std::string categoryGroupKey(std::string_view category, std::string_view group);
struct CategoryAndGroup {
  std::string category;
  std::string group;
  friend bool operator==(const CategoryAndGroup&, const CategoryAndGroup&) = default;
};
// Splits at the first U+001F.
CategoryAndGroup splitCategoryGroupKey(std::string_view key);

} // namespace quorrel
