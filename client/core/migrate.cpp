// Schema migration: repairs, version steps and the cash accounts.
#include "client/core/migrate.h"

#include "client/core/cash_accounts.h"
#include "client/core/dates.h"
#include "client/core/document.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"

#include <cmath>
#include <string>
#include <vector>

namespace quorrel {
namespace {

// A deep copy in the given allocator. Defaults come from a temporary Document whose memory goes
// when it is destroyed, so they must be copied before the migrated document can hold them.
json::Value copyOf(const json::Value& value, json::Allocator& allocator) {
  return json::Value(value, allocator);
}

// Missing lists and settings come back; settings members that are missing or of the wrong type
// get their defaults.
void repairShape(json::Value& document, json::Allocator& allocator) {
  // Later steps call GetArray on document lists without checking, so this repair has to come
  // first. A value of another type is replaced by an empty list, not converted.
  for (std::string_view list : kDocumentLists) {
    const json::Value* value = json::member(document, list);
    if (!value || !value->IsArray())
      json::setMember(document, list, json::Value(rapidjson::kArrayType), allocator);
  }
  json::Document defaults = DEFAULT_DB();
  const json::Value& defaultSettings = defaults["settings"];
  // A settings value that is not an object cannot hold settings: it is replaced like a missing one.
  if (!json::objectMember(document, "settings"))
    json::setMember(document, "settings", copyOf(defaultSettings, allocator), allocator);
  // Looked up after the replacement above, because adding a member can move an object's members
  // and leave an earlier pointer dangling.
  json::Value& settings = *json::objectMember(document, "settings");
  for (std::string_view list : {"incomeCategories", "categories"}) {
    if (!json::arrayMember(settings, list))
      json::setMember(settings, list, copyOf(*json::member(defaultSettings, list), allocator),
                      allocator);
  }
  if (!json::objectMember(settings, "budgets"))
    json::setMember(settings, "budgets", json::Value(rapidjson::kObjectType), allocator);
  if (json::stringMember(settings, "homeCurrency").empty())
    json::setMember(settings, "homeCurrency", "USD", allocator);
  // Presence alone counts here: a stored null is kept, and a missing member becomes null.
  if (!json::member(settings, "foreignCurrency"))
    json::setMember(settings, "foreignCurrency", json::Value(), allocator);
  // A default rate of 0 means no rate: signedEffect uses rates above 0 and nothing else.
  if (!json::numberMember(settings, "defaultRate"))
    json::setMember(settings, "defaultRate", 0.0, allocator);
  if (json::stringMember(settings, "locale").empty())
    json::setMember(settings, "locale", "en-US", allocator);
}

// Trims before lowering the case, so " Food " and "food" both give "food". A name of nothing but
// white space gives an empty string, which the settings folds skip.
std::string foldedGroupName(std::string_view name) {
  return jsLowerCase(jsTrim(name));
}

void fromVersionOne(json::Value& settings) {
  for (std::string_view key :
       {"groupBuckets", "groupBucketBudgets", "tagBuckets", "tagBucketBudgets"})
    json::removeMember(settings, key);
}

// Groups whose names fold together are merged: their category lists joined in order of first
// appearance without repeats.
void foldCategoryGroups(json::Value& settings, json::Allocator& allocator) {
  // {"Food": ["a", "b"], "food ": ["b", "c"]} becomes {"food": ["a", "b", "c"]}.
  json::Value* groups = json::objectMember(settings, "categoryGroups");
  if (!groups) return;
  // The result is built aside so that the groups being read do not change during the loop. The
  // final assignment moves it into place, as RapidJSON assignment does.
  json::Value folded(rapidjson::kObjectType);
  for (auto& group : groups->GetObject()) {
    // Skipping drops the group, since the folded object replaces the whole old one.
    if (!group.value.IsArray()) continue;
    const std::string name = foldedGroupName(json::asStringView(group.name));
    if (name.empty()) continue;
    json::Value* list = json::member(folded, name);
    if (!list) {
      json::setMember(folded, name, json::Value(rapidjson::kArrayType), allocator);
      // Fetched again because the new member's address is known only after it has been added.
      list = json::member(folded, name);
    }
    for (json::Value& category : group.value.GetArray()) {
      bool repeated = false;
      // Categories are compared by value against what is already kept, so repeats within a single
      // group go as well.
      for (const json::Value& kept : list->GetArray())
        repeated = repeated || kept == category;
      if (!repeated) list->PushBack(copyOf(category, allocator), allocator);
    }
  }
  *groups = folded;
}

// Budgets of folded groups merge their category maps; the first value for a category wins.
void foldGroupBudgets(json::Value& settings, json::Allocator& allocator) {
  // {"Food": {"a": 10}, "food": {"a": 20, "b": 5}} becomes {"food": {"a": 10, "b": 5}}.
  json::Value* budgets = json::objectMember(settings, "groupBudgets");
  if (!budgets) return;
  json::Value folded(rapidjson::kObjectType);
  for (auto& group : budgets->GetObject()) {
    if (!group.value.IsObject()) continue;
    const std::string name = foldedGroupName(json::asStringView(group.name));
    if (name.empty()) continue;
    json::Value* map = json::member(folded, name);
    if (!map) {
      json::setMember(folded, name, json::Value(rapidjson::kObjectType), allocator);
      map = json::member(folded, name);
    }
    for (auto& entry : group.value.GetObject()) {
      // The check before adding is what lets the first value win; RapidJSON's AddMember by itself
      // would append a second member of the same name.
      if (!json::member(*map, json::asStringView(entry.name)))
        map->AddMember(copyOf(entry.name, allocator), copyOf(entry.value, allocator), allocator);
    }
  }
  *budgets = folded;
}

// Values are not merged here: the first group with a given folded name keeps its whole value, of
// whatever type, and later ones are dropped.
void foldGroupLevelBudgets(json::Value& settings, json::Allocator& allocator) {
  json::Value* budgets = json::objectMember(settings, "groupLevelBudgets");
  if (!budgets) return;
  json::Value folded(rapidjson::kObjectType);
  for (auto& group : budgets->GetObject()) {
    const std::string name = foldedGroupName(json::asStringView(group.name));
    if (name.empty() || json::member(folded, name)) continue;
    json::setMember(folded, name, copyOf(group.value, allocator), allocator);
  }
  *budgets = folded;
}

// Rewrites group names in place with the same folding as the settings, so records still match
// their groups. The list must exist, which repairShape sees to; its pointer is used unchecked.
void foldRecordGroups(json::Value& document, std::string_view list, json::Allocator& allocator) {
  json::Value* records = json::arrayMember(document, list);
  for (json::Value& record : records->GetArray()) {
    json::Value* group = json::member(record, "group");
    if (group && group->IsString() && group->GetStringLength() > 0)
      *group = json::makeString(foldedGroupName(json::asStringView(*group)), allocator);
  }
}

// Settings and records are folded in the same step: folding one side alone would leave records
// naming groups that the settings no longer have.
void fromVersionTwo(json::Value& document, json::Allocator& allocator) {
  json::Value& settings = document["settings"];
  foldCategoryGroups(settings, allocator);
  foldGroupBudgets(settings, allocator);
  foldGroupLevelBudgets(settings, allocator);
  foldRecordGroups(document, "transactions", allocator);
  foldRecordGroups(document, "bills", allocator);
}

// Runs the steps a document still needs, oldest first. Version 1 goes through both, version 2
// through the second alone, and version 3 or later through neither.
void upgradeSchema(json::Value& document, json::Allocator& allocator) {
  const std::optional<double> stored = json::numberMember(document, "version");
  // A missing version, or one below 1, is treated as version 1.
  const double start = stored && *stored >= 1 ? *stored : 1;
  if (start > SCHEMA_VERSION) return; // a newer schema is left as it is
  if (start < 2) fromVersionOne(document["settings"]);
  if (start < 3) fromVersionTwo(document, allocator);
  // The version is written after the steps, so the number describes a document that has been
  // through them.
  json::setMember(document, "version", static_cast<double>(SCHEMA_VERSION), allocator);
}

// Replaces whatever name a cash account has with the one derived from its currency, at any schema
// version. An account without a text currency keeps its name.
void nameCashAccounts(json::Value& document, json::Allocator& allocator) {
  for (json::Value& account : document["accounts"].GetArray()) {
    if (!isCashAccount(account)) continue;
    const json::Value* currency = json::member(account, "currency");
    if (currency && currency->IsString())
      json::setMember(account, "name", cashAccountName(json::asStringView(*currency)), allocator);
  }
}

} // namespace

// The order matters: repairShape supplies the lists and settings that the later steps use without
// checking. Version steps may be skipped for a newer schema, but the cash account work still runs.
void migrate(json::Value& document, json::Allocator& allocator) {
  if (!document.IsObject()) {
    json::Document fresh = DEFAULT_DB();
    // A deep copy, because `fresh` and its memory go at the return.
    document.CopyFrom(fresh, allocator);
    return;
  }
  repairShape(document, allocator);
  upgradeSchema(document, allocator);
  nameCashAccounts(document, allocator);
  // A fixed time instead of the current one, so the stamp handed to new cash accounts does not
  // depend on when the migration runs.
  const std::string epoch = isoTimestamp(0);
  ensureCashAccounts(
      document["accounts"], document["settings"],
      [&](std::string_view code) { return makeCashAccount(code, epoch, allocator); }, allocator);
  mergeDuplicateCashAccounts(document, allocator);
}

} // namespace quorrel
