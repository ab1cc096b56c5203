// The empty finance document and the names around it.
#include "client/core/document.h"

#include "client/core/json_access.h"

namespace quorrel {

// Builds the empty finance document and answers questions about category and cash account names.
// DEFAULT_DB assembles the version, the empty lists and the settings, which in turn take in the
// category groups. Every value is created with the allocator of the document that will hold it, so
// the nested builders take that allocator as a parameter.
bool isReservedCategory(std::string_view category) {
  return category == "atm" || category == "untracked" || category == "interest";
}

// The hyphen is part of the test, so "others" is returned unchanged, as is a plain "other". An
// unmatched result views the caller's text and lives only as long as it does.
std::string_view baseCategory(std::string_view category) {
  return category.starts_with("other-") ? std::string_view("other") : category;
}

namespace {

template <typename Names> json::Value stringList(const Names& names, json::Allocator& allocator) {
  json::Value list(rapidjson::kArrayType);
  list.Reserve(static_cast<rapidjson::SizeType>(std::size(names)), allocator);
  for (std::string_view name : names)
    list.PushBack(json::Value(json::ref(name)), allocator);
  return list;
}

} // namespace

json::Value defaultCategoryGroups(json::Allocator& allocator) {
  json::Value groups(rapidjson::kObjectType);
  // categories() stops at the group's count, so the unused slots of the fixed six-element array
  // never reach the document: "food" gets two names, not six.
  for (const CategoryGroup& group : DEFAULT_CATEGORY_GROUPS)
    groups.AddMember(json::Value(json::ref(group.name)), stringList(group.categories(), allocator),
                     allocator);
  return groups;
}

json::Value defaultSettings(json::Allocator& allocator) {
  json::Value settings(rapidjson::kObjectType);
  settings.AddMember("homeCurrency", "USD", allocator);
  // A default-constructed value is JSON null: the member exists but holds no currency.
  settings.AddMember("foreignCurrency", json::Value(), allocator);
  settings.AddMember("defaultRate", json::Value(0.0), allocator);
  settings.AddMember("locale", "en-US", allocator);
  settings.AddMember("categories", stringList(kDefaultExpenseCategories, allocator), allocator);
  settings.AddMember("incomeCategories", stringList(kDefaultIncomeCategories, allocator),
                     allocator);
  settings.AddMember("budgets", json::Value(rapidjson::kObjectType), allocator);
  settings.AddMember("categoryGroups", defaultCategoryGroups(allocator), allocator);
  return settings;
}

json::Document DEFAULT_DB() {
  json::Document document(rapidjson::kObjectType);
  auto& allocator = document.GetAllocator();
  document.AddMember("version", json::Value(static_cast<double>(SCHEMA_VERSION)), allocator);
  // Writes each list even though it is empty, so a fresh document has all of them as arrays.
  for (std::string_view list : kDocumentLists)
    document.AddMember(json::Value(json::ref(list)), json::Value(rapidjson::kArrayType), allocator);
  document.AddMember("settings", defaultSettings(allocator), allocator);
  return document;
}

// Depends on the code alone, so the same currency gives the same id each time.
std::string cashAccountId(std::string_view code) {
  return "sys-cash-" + std::string(code);
}

std::string cashAccountName(std::string_view code) {
  return std::string(code) + " - Cash";
}

} // namespace quorrel
