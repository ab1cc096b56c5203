// Market holidays per year, kept once worked out, and the next business day.
#include "client/core/bills/business_days.h"

#include "client/core/dates.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace quorrel::bills {
namespace {

// Finds business days by working on day numbers counted from 1970-01-01, with weekdays numbered
// from Sunday as 0. A date is parsed to a day number, moved forward past weekends and holidays,
// and formatted again. Holidays are computed per year and looked up through a cache that each
// thread holds for itself.
constexpr int kSunday = 0, kMonday = 1, kThursday = 4, kSaturday = 6;
constexpr int kMoveLimit = 7;

using YearHolidays = std::array<std::int64_t, 11>;

// 1970-01-01 was a Thursday.
int weekdayOf(std::int64_t day) {
  // `%` keeps the sign in C++, so 7 is added for days before 1970: day 0 gives 4, Thursday, and
  // day -1 gives (-1 + 7 + 4) % 7 = 3, Wednesday.
  return static_cast<int>(((day % 7) + 7 + 4) % 7);
}

std::int64_t dayOf(int year, int month, int day) {
  return daysFromCivil({year, month, day});
}

std::int64_t nthWeekday(int year, int month, int weekday, int n) {
  const std::int64_t first = dayOf(year, month, 1);
  // January 2025 starts on a Wednesday (3), so its third Monday is (1 - 3 + 7) % 7 = 5 days plus
  // 14 after the 1st: the 20th.
  return first + (weekday - weekdayOf(first) + 7) % 7 + 7 * (n - 1);
}

std::int64_t lastWeekday(int year, int month, int weekday) {
  const std::int64_t last = dayOf(year, month, daysInMonth(year, month));
  // 31 May 2025 is a Saturday (6), so the last Monday is (6 - 1 + 7) % 7 = 5 days earlier, the
  // 26th.
  return last - (weekdayOf(last) - weekday + 7) % 7;
}

std::int64_t observed(int year, int month, int day) {
  const std::int64_t date = dayOf(year, month, day);
  // None of the dates passed in leaves its year when moved by a day, so isHoliday needs to look
  // only at the day's own year.
  return weekdayOf(date) == kSunday ? date + 1 : date;
}

YearHolidays holidaysOf(int year) {
  return {observed(year, 1, 1),
          observed(year, 6, 19),
          observed(year, 7, 4),
          observed(year, 11, 11),
          observed(year, 12, 25),
          nthWeekday(year, 1, kMonday, 3),
          nthWeekday(year, 2, kMonday, 3),
          lastWeekday(year, 5, kMonday),
          nthWeekday(year, 9, kMonday, 1),
          nthWeekday(year, 10, kMonday, 2),
          nthWeekday(year, 11, kThursday, 4)};
}

const YearHolidays& holidaysCached(int year) {
  thread_local std::unordered_map<int, YearHolidays> years;
  auto found = years.find(year);
  // References to the elements of an unordered_map survive later insertions, so the returned one
  // stays valid as more years are added.
  if (found == years.end()) found = years.emplace(year, holidaysOf(year)).first;
  return found->second;
}

bool isBusinessDay(std::int64_t day) {
  const int weekday = weekdayOf(day);
  return weekday != kSunday && weekday != kSaturday && !isHoliday(day);
}

} // namespace

bool isHoliday(std::int64_t day) {
  const YearHolidays& holidays = holidaysCached(civilFromDays(day).year);
  return std::find(holidays.begin(), holidays.end(), day) != holidays.end();
}

std::int64_t nextBusinessDay(std::int64_t day) {
  // Friday 4 July 2025 is a holiday followed by a weekend, so three moves lead to Monday the 7th.
  for (int moves = 0; moves < kMoveLimit; ++moves) {
    if (isBusinessDay(day)) return day;
    ++day;
  }
  return day;
}

std::string nextBusinessDay(std::string_view date) {
  const std::optional<CivilDate> civil = parseDate(date);
  // Text that does not parse as a date comes back unchanged.
  if (!civil) return std::string(date);
  return formatDate(civilFromDays(nextBusinessDay(daysFromCivil(*civil))));
}

} // namespace quorrel::bills
