// Calendar dates (YYYY-MM-DD), months (YYYY-MM) and ISO-8601 UTC timestamps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel {

class Clock;

struct CivilDate {
  int year = 1970;
  int month = 1; // 1..12
  int day = 1;   // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

// True for text of the exact shape YYYY-MM-DD that names a real calendar date: 2023-02-30 and
// month 13 are refused, never rolled over.
bool isValidDate(std::string_view text);
std::optional<CivilDate> parseDate(std::string_view text);
std::string formatDate(const CivilDate& date);

// YYYY-MM with month 01..12.
bool isValidMonth(std::string_view text);

// Days since 1970-01-01 and back, over the proleptic Gregorian calendar.
std::int64_t daysFromCivil(const CivilDate& date);
CivilDate civilFromDays(std::int64_t days);

// Date arithmetic on valid dates (the input is assumed valid).
std::string addDays(std::string_view date, std::int64_t days);
std::int64_t daysBetween(std::string_view from, std::string_view to); // to - from
int dayOfWeek(std::string_view date);                                 // 0 Sunday .. 6 Saturday
std::string monthOf(std::string_view date);                           // "2026-12-15" -> "2026-12"
std::string addMonthsToMonth(std::string_view month, int months);     // "2026-12" + 1 -> "2027-01"
// The same day `months` later, on the month's last day when it is shorter.
std::string addMonthsClamped(std::string_view date, int months);

// The device's local date and month now, by the program's clock.
std::string localToday();
std::string localToday(const Clock& clock);
std::string localMonth();

// Date.prototype.toISOString: "2026-12-15T06:05:49.123Z".
std::string isoTimestamp(std::int64_t milliseconds);
// The program clock's now as an ISO timestamp.
std::string nowTimestamp();

struct TimestampWithOffset {
  std::int64_t milliseconds; // the instant, UTC
  int offsetMinutes;         // the offset written in the text
};
// YYYY-MM-DDTHH:MM[:SS[.fff]] followed by Z or ±HH:MM (or ±HHMM).
std::optional<TimestampWithOffset> parseTimestampWithOffset(std::string_view text);

} // namespace quorrel
