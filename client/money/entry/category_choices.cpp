// Category lists, group look-ups and new categories for the entry form.
#include "client/money/entry/category_choices.h"

#include "client/core/document.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/rules/categories.h"
#include "client/core/rules/category_groups.h"
#include "client/core/rules/locale_order.h"
#include "client/money/entry/entry_household.h"

#include <algorithm>

namespace quorrel::entry {
namespace {

// Prepares the category and group lists of the entry form and works out what to save for a newly
// created category. The lists are read from the household's settings, cleaned, labelled and then
// sorted by their stored value rather than their label, with equal items keeping their order. A
// new category is validated first, and only then is a patch built from copies of the settings it
// extends. The household itself is not changed, so the caller has to save the patch.
void sortChoices(std::vector<Choice>& choices, std::string_view locale) {
  const LocaleOrder order(locale);
  std::stable_sort(choices.begin(), choices.end(), [&](const Choice& left, const Choice& right) {
    return order.less(left.value, right.value);
  });
}

// Compares the exact text, including case, so callers pass names already lower-cased. Anything but
// an array holds nothing.
bool listHolds(const json::Value& list, std::string_view name) {
  if (!list.IsArray()) return false;
  for (const json::Value& item : list.GetArray())
    if (item.IsString() && json::asStringView(item) == name) return true;
  return false;
}

} // namespace

// Every type except `income` reads `categories`, withdrawals included. The result is a reference,
// usually into the household's settings, so it must not outlive them.
const json::Value& knownCategories(const EntryHousehold& household, std::string_view type) {
  const json::Value* list =
      json::arrayMember(household.settings, type == "income" ? "incomeCategories" : "categories");
  return list ? *list : json::emptyArray();
}

std::vector<Choice> categoryChoices(const EntryHousehold& household, std::string_view type) {
  std::vector<Choice> choices;
  for (const json::Value& item : knownCategories(household, type).GetArray()) {
    if (!item.IsString()) continue;
    const std::string_view name = json::asStringView(item);
    if (name.empty() || isOtherCategory(name) || isAtmCategory(name)) continue;
    // A repeated name is dropped before sorting, so the picker shows it once.
    if (std::any_of(choices.begin(), choices.end(),
                    [&](const Choice& choice) { return choice.value == name; }))
      continue;
    choices.push_back({std::string(name), capitalizeLabel(name)});
  }
  sortChoices(choices, household.locale);
  return choices;
}

std::vector<Choice> groupChoices(const EntryHousehold& household, std::string_view category) {
  std::vector<Choice> choices;
  if (category.empty()) return choices;
  const json::Value* groups = json::member(household.settings, "categoryGroups");
  if (!groups) return choices;
  for (std::string& group : groupsOfCategory(*groups, category)) {
    // The label is made first because the next line moves the group's text away.
    std::string label = capitalizeLabel(group);
    choices.push_back({std::move(group), std::move(label)});
  }
  sortChoices(choices, household.locale);
  return choices;
}

std::string composedCategory(std::string_view choice, std::string_view text) {
  return composeCategory(choice, text);
}

NewCategory newCategory(const NewCategoryInput& input, const EntryHousehold& household) {
  NewCategory result;
  // " Pet Food " becomes "pet food". The reserved-name test and the search for an existing entry
  // both use this form, so spacing at the ends and capitals make no difference to them.
  result.name = jsLowerCase(jsTrim(input.name));
  if (result.name.empty())
    result.errors.add("name", "Enter a name for the category.");
  else if (isReservedCategory(result.name))
    result.errors.add("name", "\"" + result.name +
                                  "\" is reserved for the app's cash-withdrawal handling — pick a "
                                  "different name.");
  if (input.group == kNewGroupChoice) {
    result.group = jsLowerCase(jsTrim(input.newGroup));
    if (result.group.empty()) result.errors.add("newGroup", "Enter a name for the new group.");
  } else {
    result.group = jsLowerCase(jsTrim(input.group));
  }
  // The name and the group have both been checked by now, so one attempt can report both. On a
  // refusal the patch is still an empty object.
  if (!result.errors.empty()) return result;

  auto& allocator = result.patch.GetAllocator();
  const std::string_view listKey = input.income ? "incomeCategories" : "categories";
  const json::Value& list = knownCategories(household, input.income ? "income" : "payment");
  if (!listHolds(list, result.name)) {
    // The patch carries the whole list, not just the addition: `rent` saved and `pets` new gives
    // `rent`, `pets`. The copy uses the patch's allocator, so the result owns it and does not
    // depend on the household.
    json::Value extended = json::deepCopy(list, allocator);
    extended.PushBack(json::makeString(result.name, allocator), allocator);
    json::setMember(result.patch, listKey, std::move(extended), allocator);
  }
  if (!result.group.empty()) {
    const json::Value* groups = json::member(household.settings, "categoryGroups");
    json::Value copy = groups && groups->IsObject() ? json::deepCopy(*groups, allocator)
                                                    : json::Value(rapidjson::kObjectType);
    // The group lists the base form of the category, whereas the category list above gets the name
    // in full.
    const std::string canonical(baseCategory(result.name));
    json::Value* members = json::member(copy, result.group);
    // A new group, or one whose value is not an array, starts as an empty array. The pointer is
    // fetched again afterwards, because adding a member can move the object's storage. A typed
    // group name that already exists skips this and extends that group.
    if (!members || !members->IsArray()) {
      json::setMember(copy, result.group, json::Value(rapidjson::kArrayType), allocator);
      members = json::member(copy, result.group);
    }
    // A group just created is empty, so it always gets the category and reaches the patch. When
    // the group already lists it, the copy is dropped and `categoryGroups` stays out of the patch.
    if (!listHolds(*members, canonical)) {
      members->PushBack(json::makeString(canonical, allocator), allocator);
      json::setMember(result.patch, "categoryGroups", std::move(copy), allocator);
    }
  }
  return result;
}

} // namespace quorrel::entry
