// What a search asks for, read from the address, and whether an item passes it.
#pragma once

#include "client/money/find/figures/find_item.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::find {

struct FindFilters {
  std::string search;   // as typed
  std::string preset;   // `today`, `week`, `month`, `lastMonth`, `ytd`, `1y` or empty
  std::string from, to; // inclusive dates, set by hand; a preset replaces both
  std::string type;     // `income`, `spent`, `transfer` or empty
  std::string account;  // an account id or empty
  std::string group, category;
  std::vector<std::string> tags; // any of them
  std::optional<double> min, max;
};

struct DateRange {
  std::string from, to;
};

// The days a preset covers on `today`; nothing for an unknown preset.
std::optional<DateRange> presetRange(std::string_view preset, std::string_view today);
// The preset's name as its button and token read it.
std::string_view presetName(std::string_view preset);
inline constexpr std::string_view kPresets[] = {"today", "week", "month", "lastMonth", "ytd", "1y"};

// The filters with the search trimmed and lower-cased, and the preset turned into dates.
struct ActiveFilters {
  FindFilters filters;
  std::string needle;
  std::string from, to;
};
ActiveFilters activate(const FindFilters& filters, std::string_view today);

// Every set filter holds for the item.
bool passes(const FindItem& item, const ActiveFilters& active);

// The number the "Filters" button shows: group, category, tags, date, type, account and amount
// count one each.
int filterCount(const FindFilters& filters);

} // namespace quorrel::find
