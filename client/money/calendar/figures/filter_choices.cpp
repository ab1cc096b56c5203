// Gathering the categories, groups, tags and accounts the calendar's filters offer.
#include "client/money/calendar/figures/filter_choices.h"

#include "client/core/cash_accounts.h"
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/rules/category_groups.h"

#include <algorithm>
#include <tuple>

namespace quorrel::calendar {
namespace {

// Collects the values offered by the calendar's filters from transactions, bills and accounts.
// Categories, groups and tags go into sets, so duplicates collapse and the names come out sorted.
// Groups are read from the records first and then looked up for each category found, so that
// lookup has to follow the passes over transactions and bills.
bool isArchived(const json::Value& record) {
  // Only an explicit false archives a record; a missing or non-boolean "active" does not.
  return record.HasMember("active") && record["active"].IsFalse();
}

} // namespace

FilterChoices filterChoices(const operations::FinanceData& data) {
  FilterChoices choices;
  const json::Value* groupMap = json::objectMember(data.settings(), "categoryGroups");
  const auto addCategory = [&](const json::Value& record) {
    const std::string_view category = json::stringMember(record, "category");
    // Calendar entries reduce their categories with baseCategory too, and the filter compares
    // exact text, so the choice must be stored in the same form to match.
    if (!category.empty()) choices.categories.emplace(baseCategory(category));
    const std::string_view group = json::stringMember(record, "group");
    if (!group.empty()) choices.groups.emplace(group);
  };
  for (const json::Value& entry : data.transactions().GetArray()) {
    if (!entry.IsObject()) continue;
    addCategory(entry);
    if (const json::Value* parts = json::arrayMember(entry, "splits"))
      for (const json::Value& part : parts->GetArray())
        if (part.IsObject() && !json::stringMember(part, "category").empty())
          choices.categories.emplace(baseCategory(json::stringMember(part, "category")));
    if (const json::Value* list = json::arrayMember(entry, "tags"))
      for (const json::Value& tag : list->GetArray())
        if (tag.IsString()) choices.tags.emplace(json::asStringView(tag));
  }
  // An archived bill adds nothing itself, but its category is still offered if a transaction or
  // another bill uses it.
  for (const json::Value& bill : data.bills().GetArray())
    if (bill.IsObject() && !isArchived(bill)) addCategory(bill);
  if (groupMap)
    for (const std::string& category : choices.categories)
      for (std::string& group : groupsOfCategory(*groupMap, category))
        choices.groups.insert(std::move(group));

  // Tuples compare member by member and false sorts before true, so active accounts lead, then
  // names decide, and ids settle equal names.
  std::vector<std::tuple<bool, std::string, std::string>> accounts; // archived, name, id
  for (const json::Value& account : data.accounts().GetArray()) {
    if (!account.IsObject()) continue;
    const bool active = isActiveAccount(account);
    if (!active && isCashAccount(account)) continue;
    accounts.emplace_back(!active, json::stringMember(account, "name"),
                          json::stringMember(account, "id"));
  }
  std::sort(accounts.begin(), accounts.end());
  // The tuples are not read again, so their strings can be moved out.
  for (auto& [archived, name, id] : accounts)
    choices.accounts.push_back({std::move(id), std::move(name)});
  return choices;
}

} // namespace quorrel::calendar
