// Occurrence dates stepped on day numbers, skipping straight to the range so that a bill started
// decades ago costs no more than one started last month.
#include "client/core/bills/occurrences.h"

#include "client/core/bills/business_days.h"
#include "client/core/bills/frequency.h"
#include "client/core/dates.h"
#include "client/core/json_access.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quorrel::bills {
namespace {

// Lists a bill's due dates within a range by turning dates into day numbers, stepping over them
// and turning the hits back into text. occurrences checks the range, answers one-time bills itself
// and narrows the window to the bill's own start and end. It then hands over to stepFromStart when
// there is a valid start date, else to fallOnDueDay. The month helpers and stillLive are built on
// occurrences.
constexpr std::int64_t kStepLimit = 100000;
// A moved dividend date lands at most this many days after the scheduled one.
constexpr std::int64_t kLongestMove = 7;

std::int64_t dayNumber(const CivilDate& date) {
  return daysFromCivil(date);
}

std::string dateText(std::int64_t day) {
  return formatDate(civilFromDays(day));
}

// The start plus `months`, on its day or the target month's last day.
std::int64_t monthsAfter(const CivilDate& start, std::int64_t months) {
  // Counts months from year 0, so adding is plain arithmetic: 31 January 2024 plus 1 is 2024 * 12
  // + 0 + 1 = 24289, which splits into year 2024 and month 2, and the day is cut to 29.
  // Subtracting 11 before dividing rounds negative counts down, as C++ division rounds toward
  // zero.
  const std::int64_t index = start.year * 12LL + (start.month - 1) + months;
  const int year = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
  const int month = static_cast<int>(index - year * 12LL) + 1;
  return dayNumber({year, month, std::min(start.day, daysInMonth(year, month))});
}

void stepFromStart(const json::Value& bill, const CivilDate& start, std::int64_t windowStart,
                   std::int64_t windowEnd, std::vector<std::string>& dates) {
  const FrequencyStep step = stepOf(frequencyOf(bill));
  const bool businessDays = !json::stringMember(bill, "holdingId").empty();
  const std::int64_t startDay = dayNumber(start);
  // Steps whose date, even moved, lies before the window are skipped without being tried.
  std::int64_t first = 0;
  if (step.days > 0) {
    // Weekly with the window 100 days after the start gives (100 - 8) / 7 = 13, so the first try
    // is day 91; day 84 could move to 91 at the latest. The maximum keeps a window near the start
    // from giving a negative step.
    first = std::max<std::int64_t>(0, (windowStart - startDay - kLongestMove - 1) / step.days);
  } else {
    const CivilDate opening = civilFromDays(windowStart);
    const std::int64_t monthsApart =
        (opening.year - start.year) * 12LL + (opening.month - start.month);
    // Two months are held back to leave room for moved dates. Quarterly with the window 16 months
    // after the start gives 14 / 3 = 4, so trying begins at month 12.
    first = std::max<std::int64_t>(0, (monthsApart - 2) / step.months);
  }
  // The index counts from the bill's start, so skipped steps use up the limit too.
  for (std::int64_t index = first; index < kStepLimit; ++index) {
    const std::int64_t candidate =
        step.days > 0 ? startDay + index * step.days : monthsAfter(start, index * step.months);
    // Tests the scheduled date, not the moved one: moves only go forward, so no later step can
    // fall back into the window.
    if (candidate > windowEnd) break;
    const std::int64_t date = businessDays ? nextBusinessDay(candidate) : candidate;
    if (date >= windowStart && date <= windowEnd) dates.push_back(dateText(date));
  }
}

void fallOnDueDay(const json::Value& bill, std::int64_t windowStart, std::int64_t windowEnd,
                  std::vector<std::string>& dates) {
  const double given = json::numberMember(bill, "dueDay").value_or(1);
  // Clamping comes before the cast because converting a double that does not fit an int is
  // undefined. A missing or non-finite day becomes 1, and 10.7 becomes 10.
  const int dueDay = static_cast<int>(std::clamp(std::isfinite(given) ? given : 1.0, 1.0, 31.0));
  const CivilDate opening = civilFromDays(windowStart);
  const CivilDate closing = civilFromDays(windowEnd);
  int year = opening.year, month = opening.month;
  for (std::int64_t index = 0; index < kStepLimit; ++index) {
    if (year > closing.year || (year == closing.year && month > closing.month)) break;
    const std::int64_t date = dayNumber({year, month, std::min(dueDay, daysInMonth(year, month))});
    // The loop visits whole months, so the first and last need this check: for 10 March to 5 May
    // and due day 8, only 8 April is kept.
    if (date >= windowStart && date <= windowEnd) dates.push_back(dateText(date));
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
}

} // namespace

std::vector<std::string> occurrences(const json::Value& bill, std::string_view from,
                                     std::string_view to) {
  std::vector<std::string> dates;
  const std::optional<CivilDate> fromDate = parseDate(from);
  const std::optional<CivilDate> toDate = parseDate(to);
  if (!fromDate || !toDate || to < from || !bill.IsObject()) return dates;

  if (frequencyOf(bill) == Frequency::OneTime) {
    const std::string_view due = json::stringMember(bill, "dueDate");
    if (isValidDate(due) && due >= from && due <= to) dates.emplace_back(due);
    return dates;
  }
  // A start or end that does not parse counts as absent, so a bill with a bad start date falls on
  // its due day.
  const std::optional<CivilDate> start = parseDate(json::stringMember(bill, "startDate"));
  const std::optional<CivilDate> end = parseDate(json::stringMember(bill, "endDate"));
  std::int64_t windowStart = dayNumber(*fromDate);
  std::int64_t windowEnd = dayNumber(*toDate);
  if (start) windowStart = std::max(windowStart, dayNumber(*start));
  if (end) windowEnd = std::min(windowEnd, dayNumber(*end));
  if (windowEnd < windowStart) return dates;

  if (start)
    stepFromStart(bill, *start, windowStart, windowEnd, dates);
  else
    fallOnDueDay(bill, windowStart, windowEnd, dates);
  return dates;
}

std::string firstDayOf(std::string_view month) {
  return std::string(month) + "-01";
}

// Dereferences the parsed date without a check, so the month must be valid; occurrencesInMonth
// tests it before calling.
std::string lastDayOf(std::string_view month) {
  const CivilDate first = *parseDate(firstDayOf(month));
  return formatDate({first.year, first.month, daysInMonth(first.year, first.month)});
}

std::vector<std::string> occurrencesInMonth(const json::Value& bill, std::string_view month) {
  if (!isValidMonth(month)) return {};
  return occurrences(bill, firstDayOf(month), lastDayOf(month));
}

bool stillLive(const json::Value& bill, std::string_view date) {
  if (frequencyOf(bill) == Frequency::OneTime) {
    const std::string_view due = json::stringMember(bill, "dueDate");
    return due.empty() || due >= date;
  }
  const std::string_view end = json::stringMember(bill, "endDate");
  if (!isValidDate(end)) return true;
  // An end date still ahead is not enough. A monthly bill started on 15 January and ending 10 June
  // is no longer live on 20 May, as its next date would be 15 June.
  return !occurrences(bill, date, end).empty();
}

} // namespace quorrel::bills
