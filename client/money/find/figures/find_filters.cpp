// Reading a search's filters against an item, and the date presets.
#include "client/money/find/figures/find_filters.h"

#include "client/core/dates.h"
#include "client/core/js_text.h"

#include <algorithm>

namespace quorrel::find {

// Expects `today` as year-month-day text. Both ends of a range are included, and all presets but
// `lastMonth` end on today.
std::optional<DateRange> presetRange(std::string_view preset, std::string_view today) {
  const std::string day(today);
  if (preset == "today") return DateRange{day, day};
  // Steps back to the day that dayOfWeek numbers 0; on that day itself the range is a single day.
  if (preset == "week") return DateRange{addDays(today, -dayOfWeek(today)), day};
  if (preset == "month") return DateRange{monthOf(today) + "-01", day};
  if (preset == "lastMonth") {
    const std::string month = addMonthsToMonth(monthOf(today), -1);
    const auto first = parseDate(month + "-01");
    if (!first) return std::nullopt;
    // The year is needed for leap years: from 2024-03-15 this gives 2024-02-01 to 2024-02-29.
    return DateRange{month + "-01",
                     month + "-" + std::to_string(daysInMonth(first->year, first->month))};
  }
  if (preset == "ytd") return DateRange{day.substr(0, 4) + "-01-01", day};
  // From 2024-05-10 this reaches back to 2023-05-10, with both days included.
  if (preset == "1y") return DateRange{addMonthsClamped(today, -12), day};
  return std::nullopt;
}

std::string_view presetName(std::string_view preset) {
  if (preset == "today") return "Today";
  if (preset == "week") return "This week";
  if (preset == "month") return "This month";
  if (preset == "lastMonth") return "Last month";
  if (preset == "ytd") return "YTD";
  if (preset == "1y") return "1Y";
  return {};
}

ActiveFilters activate(const FindFilters& filters, std::string_view today) {
  // Only the needle is lower-cased here and passes compares it exactly, so it can match only text
  // that is lower-cased in `item.searchText` too.
  ActiveFilters active{filters, jsLowerCase(jsTrim(filters.search)), filters.from, filters.to};
  if (const auto range = presetRange(filters.preset, today)) {
    // The resolved dates go beside the filters, not into them: `active.filters` keeps the dates
    // set by hand, and passes must read `active.from` and `active.to`.
    active.from = range->from;
    active.to = range->to;
  } else {
    // An unknown preset is dropped so that it does not count as a date filter, and the dates set
    // by hand stay in force.
    active.filters.preset.clear();
  }
  return active;
}

namespace {

// The filter's words differ from the item's types, hence the mapping. An unknown word lets every
// item through instead of hiding them all.
bool typePasses(const FindItem& item, std::string_view type) {
  if (type.empty()) return true;
  if (type == "income") return item.type == "income";
  if (type == "spent") return item.type == "payment";
  if (type == "transfer") return item.type == "withdrawal";
  return true;
}

bool contains(const std::vector<std::string>& values, std::string_view value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

bool passes(const FindItem& item, const ActiveFilters& active) {
  const FindFilters& filters = active.filters;
  // Plain text comparison orders dates correctly because they run from year to day with leading
  // zeros: 2024-09-30 sorts before 2024-10-01.
  if (!active.from.empty() && item.date < active.from) return false;
  if (!active.to.empty() && item.date > active.to) return false;
  if (!typePasses(item, filters.type)) return false;
  if (!filters.account.empty() && !contains(item.accounts, filters.account)) return false;
  // Both limits are inclusive, and being optional they tell a limit of 0 from no limit.
  if (filters.min && item.size < *filters.min) return false;
  if (filters.max && item.size > *filters.max) return false;
  if (!filters.tags.empty() &&
      std::none_of(filters.tags.begin(), filters.tags.end(),
                   [&item](const std::string& tag) { return contains(item.tags, tag); }))
    return false;
  // One pair has to satisfy both filters. An item with the pairs Home/Rent and Food/Groceries
  // fails a search for group Home with category Groceries. An item without pairs fails as soon as
  // either filter is set.
  if ((!filters.group.empty() || !filters.category.empty()) &&
      std::none_of(item.pairs.begin(), item.pairs.end(), [&filters](const CategoryPair& pair) {
        return (filters.group.empty() || pair.group == filters.group) &&
               (filters.category.empty() || pair.category == filters.category);
      }))
    return false;
  if (!active.needle.empty() && item.searchText.find(active.needle) == std::string::npos)
    return false;
  return true;
}

// Each test adds 0 or 1, so two tags, a from and to date and a minimum count as 3. The search text
// is not counted.
int filterCount(const FindFilters& filters) {
  return !filters.group.empty() + !filters.category.empty() + !filters.tags.empty() +
         (!filters.preset.empty() || !filters.from.empty() || !filters.to.empty()) +
         !filters.type.empty() + !filters.account.empty() +
         (filters.min.has_value() || filters.max.has_value());
}

} // namespace quorrel::find
