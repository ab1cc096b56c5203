// The category picker of the entry form: the categories it lists, the groups a category sits in,
// and the settings patch of a category created from the picker.
#pragma once

#include "client/core/json.h"
#include "client/money/entry/form_errors.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::entry {

struct EntryHousehold;

// The choice that turns the picker into a description field.
inline constexpr std::string_view kOtherChoice = "other";

struct Choice {
  std::string value;
  std::string label;
};

// `categories` for a payment, `incomeCategories` for an income (an empty list when missing).
const json::Value& knownCategories(const EntryHousehold& household, std::string_view type);

// The type's categories without `other` and the ATM categories, sorted in the household's
// locale, labelled with their first letter capitalised. "Other (specify)…" is the picker's own.
std::vector<Choice> categoryChoices(const EntryHousehold& household, std::string_view type);

// Every group that lists the category (an `other-…` category looks up `other`), sorted in the
// locale and labelled capitalised.
std::vector<Choice> groupChoices(const EntryHousehold& household, std::string_view category);

// The category a choice and its "Other" text make: `other-` and the trimmed, lower-cased text
// for "Other" (plain `other` when the text is blank), else the choice itself.
std::string composedCategory(std::string_view choice, std::string_view text);

// What the new-category dialog hands back.
struct NewCategoryInput {
  std::string name;
  // An existing group, kNewGroupChoice for a new one, or empty for none.
  std::string group;
  std::string newGroup;
  bool income = false; // an income category (the main picker of an income)
};
inline constexpr std::string_view kNewGroupChoice = "__new__";

struct NewCategory {
  FormErrors errors; // `name` or `newGroup` when refused
  std::string name;  // trimmed, lower-cased
  std::string group; // trimmed, lower-cased; empty for none
  // The settings to save: the list with the name appended when missing, and, with a group, a
  // copy of every group with the canonical category appended to that group when missing. An
  // empty object when nothing changes.
  json::Document patch{rapidjson::kObjectType};
};

// A reserved name is refused with "\"{name}\" is reserved for the app's cash-withdrawal
// handling — pick a different name."; a blank name and a new group without a name are refused.
NewCategory newCategory(const NewCategoryInput& input, const EntryHousehold& household);

} // namespace quorrel::entry
