// Calendar arithmetic on the proleptic Gregorian calendar and ISO-8601 timestamps.
#include "client/core/dates.h"

#include "client/core/clock.h"

#include <cstdio>

namespace quorrel {
namespace {

// Converts between date text, year-month-day values and a count of days since 1970-01-01. Text is
// parsed to a CivilDate, turned into a day number for arithmetic, then turned back and formatted,
// so month ends and leap years are handled in just one pair of functions. Timestamps add
// milliseconds to the same day count. Local dates come from shifting the clock's UTC milliseconds
// by its offset before splitting them into days.
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Checks neither bounds nor characters, so callers test the range with allDigits first or pass
// text already known to be well formed.
int digitsValue(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = 0; i < count; ++i)
    value = value * 10 + (text[at + i] - '0');
  return value;
}

// The length test comes before any indexing, so a range running past the end gives false instead
// of reading outside the text.
bool allDigits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!isDigit(text[at + i])) return false;
  return true;
}

// Rounds toward negative infinity, where plain C++ division rounds toward zero; b must be
// positive. For -1 and 400 this gives (-1 - 400 + 1) / 400 = -1, not 0, which keeps remainders
// non-negative for times before 1970.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return (a >= 0 ? a : a - b + 1) / b;
}

} // namespace

bool isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && isLeapYear(year)) return 29;
  // The month must be 1 to 12, since it indexes the array directly; parseDate checks that before
  // calling.
  return kDays[month - 1];
}

std::optional<CivilDate> parseDate(std::string_view text) {
  // The length is tested first, which makes the fixed positions 4 and 7 valid to read.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!allDigits(text, 0, 4) || !allDigits(text, 5, 2) || !allDigits(text, 8, 2))
    return std::nullopt;
  CivilDate date{digitsValue(text, 0, 4), digitsValue(text, 5, 2), digitsValue(text, 8, 2)};
  if (date.month < 1 || date.month > 12) return std::nullopt;
  // Runs after the month check because daysInMonth needs a valid month. 2023-02-29 fails here and
  // 2024-02-29 passes.
  if (date.day < 1 || date.day > daysInMonth(date.year, date.month)) return std::nullopt;
  return date;
}

bool isValidDate(std::string_view text) {
  return parseDate(text).has_value();
}

bool isValidMonth(std::string_view text) {
  if (text.size() != 7 || text[4] != '-' || !allDigits(text, 0, 4) || !allDigits(text, 5, 2))
    return false;
  const int month = digitsValue(text, 5, 2);
  return month >= 1 && month <= 12;
}

std::string formatDate(const CivilDate& date) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buffer;
}

// Howard Hinnant's days_from_civil and civil_from_days.
std::int64_t daysFromCivil(const CivilDate& date) {
  // Years are counted from March, so January and February belong to the previous year and the leap
  // day falls at the very end.
  const std::int64_t year = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = floorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;
  const std::int64_t shiftedMonth = date.month > 2 ? date.month - 3 : date.month + 9;
  // Gives the days before the month, counting from March: March (0) gives 2 / 5 = 0, April (1)
  // gives 155 / 5 = 31, May (2) gives 308 / 5 = 61.
  const std::int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era is 400 years, or 146097 days. Subtracting 719468, the days from 0000-03-01 to
  // 1970-01-01, makes 1970-01-01 day 0.
  return era * 146097 + dayOfEra - 719468;
}

CivilDate civilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = floorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  // Removes the leap days before dividing by 365. For day 0, dayOfEra is 135080, so (135080 - 92 +
  // 3 - 0) / 365 = 369, which with era 4 is the March-based year 1969.
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula in daysFromCivil. For day 0, dayOfYear is 306, so (1530 + 2) / 153 =
  // 10, which is January, and the year then goes up by one to 1970.
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

std::string addDays(std::string_view date, std::int64_t days) {
  return formatDate(civilFromDays(daysFromCivil(parseDate(date).value_or(CivilDate{})) + days));
}

std::int64_t daysBetween(std::string_view from, std::string_view to) {
  return daysFromCivil(parseDate(to).value_or(CivilDate{})) -
         daysFromCivil(parseDate(from).value_or(CivilDate{}));
}

int dayOfWeek(std::string_view date) {
  const std::int64_t days = daysFromCivil(parseDate(date).value_or(CivilDate{}));
  // The remainder lies between -6 and 6, so adding 11 keeps it positive while shifting by 4: day 0
  // gives 4, and day -1 gives 10 % 7 = 3, a Wednesday.
  return static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
}

std::string monthOf(std::string_view date) {
  return std::string(date.substr(0, 7));
}

std::string addMonthsToMonth(std::string_view month, int months) {
  const int year = digitsValue(month, 0, 4);
  // Counts months from year 0 with January as 0, so year changes need no special case: "2026-12"
  // plus 1 gives 24324, which splits into 2027 and month index 0, printed as 01.
  const int index = year * 12 + digitsValue(month, 5, 2) - 1 + months;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d", static_cast<int>(floorDiv(index, 12)),
                static_cast<int>(index - floorDiv(index, 12) * 12 + 1));
  return buffer;
}

std::string addMonthsClamped(std::string_view date, int months) {
  CivilDate civil = parseDate(date).value_or(CivilDate{});
  const std::string month = addMonthsToMonth(date.substr(0, 7), months);
  civil.year = digitsValue(month, 0, 4);
  civil.month = digitsValue(month, 5, 2);
  // Clamping happens after the move, against the target month: 2024-01-31 plus 1 becomes
  // 2024-02-29. The original day is not remembered, so adding one more month to that result gives
  // 2024-03-29, not the 31st.
  if (civil.day > daysInMonth(civil.year, civil.month))
    civil.day = daysInMonth(civil.year, civil.month);
  return formatDate(civil);
}

std::string localToday(const Clock& clock) {
  const std::int64_t now = clock.nowMilliseconds();
  // The offset is asked for this very instant, then added so that the UTC day split below falls on
  // local midnight.
  const std::int64_t localMilliseconds = now + std::int64_t{clock.utcOffsetMinutes(now)} * 60000;
  return formatDate(civilFromDays(floorDiv(localMilliseconds, 86400000)));
}

std::string localToday() {
  return localToday(clock());
}

std::string localMonth() {
  return localToday().substr(0, 7);
}

std::string isoTimestamp(std::int64_t milliseconds) {
  const std::int64_t days = floorDiv(milliseconds, 86400000);
  // Never negative, thanks to floorDiv: -1 ms is day -1 with 86399999 ms left, printed as
  // 1969-12-31T23:59:59.999Z.
  const std::int64_t inDay = milliseconds - days * 86400000;
  const CivilDate date = civilFromDays(days);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year, date.month,
                date.day, static_cast<int>(inDay / 3600000), static_cast<int>(inDay / 60000 % 60),
                static_cast<int>(inDay / 1000 % 60), static_cast<int>(inDay % 1000));
  return buffer;
}

std::string nowTimestamp() {
  return isoTimestamp(clock().nowMilliseconds());
}

std::optional<TimestampWithOffset> parseTimestampWithOffset(std::string_view text) {
  auto date = parseDate(text.substr(0, 10));
  // The size test guards the fixed positions up to 15 read here and on the next line.
  if (!date || text.size() < 16 || (text[10] != 'T' && text[10] != ' ')) return std::nullopt;
  if (!allDigits(text, 11, 2) || text[13] != ':' || !allDigits(text, 14, 2)) return std::nullopt;
  const int hour = digitsValue(text, 11, 2);
  const int minute = digitsValue(text, 14, 2);
  int second = 0;
  int millisecond = 0;
  std::size_t at = 16;
  if (at < text.size() && text[at] == ':') {
    if (!allDigits(text, at + 1, 2)) return std::nullopt;
    second = digitsValue(text, at + 1, 2);
    at += 3;
    // A fraction is accepted only after seconds, so "10:20.5Z" is refused.
    if (at < text.size() && text[at] == '.') {
      std::size_t digits = 0;
      ++at;
      while (at < text.size() && isDigit(text[at])) {
        // Digits past the third are read but dropped, so ".1239" is truncated to 123 ms, not
        // rounded.
        if (digits < 3) millisecond = millisecond * 10 + (text[at] - '0');
        ++digits;
        ++at;
      }
      if (digits == 0) return std::nullopt;
      // Pads short fractions to milliseconds: ".5" becomes 500.
      for (; digits < 3; ++digits)
        millisecond *= 10;
    }
  }
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  int offset = 0;
  // Z must be the last character. Text with no zone at all falls through to the final refusal,
  // because the instant would be unknown.
  if (at < text.size() && text[at] == 'Z' && at + 1 == text.size()) {
    offset = 0;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at] == '-' ? -1 : 1;
    std::string_view zone = text.substr(at + 1);
    if (zone.size() == 5 && zone[2] == ':' && allDigits(zone, 0, 2) && allDigits(zone, 3, 2))
      offset = digitsValue(zone, 0, 2) * 60 + digitsValue(zone, 3, 2);
    else if (zone.size() == 4 && allDigits(zone, 0, 4))
      offset = digitsValue(zone, 0, 2) * 60 + digitsValue(zone, 2, 2);
    else
      return std::nullopt;
    // Checked on the magnitude, before the sign is applied, so it limits both directions to 18
    // hours.
    if (offset > 18 * 60) return std::nullopt;
    offset *= sign;
  } else {
    return std::nullopt;
  }
  const std::int64_t local = daysFromCivil(*date) * 86400000 + hour * 3600000LL + minute * 60000LL +
                             second * 1000LL + millisecond;
  // Local time minus offset is UTC: 08:05+02:00 has offset 120 and becomes 06:05 UTC.
  return TimestampWithOffset{local - offset * 60000LL, offset};
}

} // namespace quorrel
