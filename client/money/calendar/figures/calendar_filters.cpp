// Testing calendar entries against the filters.
#include "client/money/calendar/figures/calendar_filters.h"

#include <algorithm>
#include <cctype>

namespace quorrel::calendar {
namespace {

// Decides whether one calendar entry is shown by testing it against each filter in turn and
// stopping at the first that rejects it. The list filters share one matcher, where a single common
// value is enough to pass. The search text is trimmed and lower-cased both for matching and for
// counting, so blank text neither hides entries nor counts as an active choice.
template <typename Values>
bool anyAmong(const Values& values, const std::vector<std::string>& allowed) {
  if (allowed.empty()) return true;
  return std::any_of(values.begin(), values.end(), [&](const auto& value) {
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
  });
}

std::string trimmedLower(std::string_view text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  // The check above proves there is a non-blank character, so the second search finds one too: for
  // "  ab " begin is 2, the last is 3 and the length is 3 - 2 + 1 = 2.
  text = text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
  std::string lower;
  for (const char c : text)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

} // namespace

int CalendarFilters::activeCount() const {
  // Each chosen value counts, not each list: two types, one tag and direction "in" make 4.
  const int lists = static_cast<int>(types.size() + groups.size() + categories.size() +
                                     tags.size() + accounts.size());
  const bool directed = !direction.empty() && direction != "all";
  return lists + (directed ? 1 : 0) + (trimmedLower(search).empty() ? 0 : 1);
}

bool passes(const CalendarEvent& event, const CalendarFilters& filters) {
  // A Neutral entry is named "neutral", so choosing "in" or "out" hides transfers and withdrawals.
  if (!filters.direction.empty() && filters.direction != "all" &&
      filters.direction != directionName(event.direction))
    return false;
  const std::vector<std::string_view> type{event.typeId};
  if (!anyAmong(type, filters.types)) return false;
  if (!anyAmong(event.groups, filters.groups)) return false;
  if (!anyAmong(event.categories, filters.categories)) return false;
  if (!anyAmong(event.tags, filters.tags)) return false;
  if (!anyAmong(event.accounts, filters.accounts)) return false;
  const std::string search = trimmedLower(filters.search);
  return search.empty() || event.search.find(search) != std::string::npos;
}

} // namespace quorrel::calendar
