// Picking the scheduled items the side panel lists.
#include "client/money/calendar/figures/scheduled_panel.h"

#include "client/core/cash_accounts.h"
#include "client/core/document.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/rules/category_groups.h"
#include "client/money/bills/figures/upcoming_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quorrel::calendar {
namespace {

// Starts from the upcoming list and strikes out what the panel should not show. scheduledItems
// prepares the search text once, then tests each occurrence by kind, account, category, group and
// search, dropping it at the first test it fails. Both the search and the searched text pass
// through this lowering, so case does not count for plain letters.
std::string lowered(std::string_view text) {
  std::string lower;
  // The cast is needed because std::tolower is undefined for negative values, which a plain char
  // can hold.
  for (const char c : text)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// An empty list means no filter is set, so every value passes.
bool among(std::string_view value, const std::vector<std::string>& allowed) {
  return allowed.empty() || std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// Bills naming an archived account are not on the calendar, so not in its panel either.
bool onArchivedAccount(const json::Value& bill, const json::Value& accounts) {
  // A bill without an account id, or with one that no account carries, counts as not archived and
  // stays listed.
  const std::string_view id = json::stringMember(bill, "accountId");
  if (id.empty()) return false;
  for (const json::Value& account : accounts.GetArray())
    if (account.IsObject() && json::stringMember(account, "id") == id)
      return !isActiveAccount(account);
  return false;
}

} // namespace

std::vector<bills::Occurrence> scheduledItems(const operations::FinanceData& data,
                                              std::string_view today, ScheduledKind kind,
                                              const CalendarFilters& filters) {
  const json::Value* groupMap = json::objectMember(data.settings(), "categoryGroups");
  std::string search = lowered(filters.search);
  // A search of blanks alone becomes empty and filters nothing. For two spaces, "rent" and a
  // space, blank is 2 and the last letter sits at 5, so 4 characters are kept.
  const auto blank = search.find_first_not_of(" \t\r\n");
  search = blank == std::string::npos
               ? std::string()
               : search.substr(blank, search.find_last_not_of(" \t\r\n") - blank + 1);
  std::vector<bills::Occurrence> items =
      bills::upcomingList(data.bills(), data.billPayments(), today);
  // Returning true removes the item.
  std::erase_if(items, [&](const bills::Occurrence& item) {
    if (kind == ScheduledKind::Bills && item.income) return true;
    if (kind == ScheduledKind::Income && !item.income) return true;
    const json::Value& bill = *item.bill;
    if (onArchivedAccount(bill, data.accounts())) return true;
    const std::string category(baseCategory(json::stringMember(bill, "category")));
    std::string group(json::stringMember(bill, "group"));
    // The bill's own group wins; the category's first group is a fallback.
    if (group.empty() && groupMap) group = firstGroupOf(*groupMap, category);
    if (!among(category, filters.categories)) return true;
    if (!filters.groups.empty() && (group.empty() || !among(group, filters.groups))) return true;
    if (search.empty()) return false;
    // Two decimals, so a search for "12.50" finds an amount of 12.5.
    char amount[64];
    std::snprintf(amount, sizeof amount, "%.2f", item.amount);
    const std::string text =
        lowered(std::string(json::stringMember(bill, "name")) + " " + group + " " + category + " " +
                std::string(json::stringMember(bill, "note")) + " " + amount);
    return text.find(search) == std::string::npos;
  });
  return items;
}

} // namespace quorrel::calendar
