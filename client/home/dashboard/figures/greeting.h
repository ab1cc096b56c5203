// The dashboard's dated greeting: a text of the time of day, its icon and colour, the date line.
#pragma once

#include "client/home/dashboard/figures/local_moment.h"

#include <array>
#include <string>
#include <string_view>

namespace quorrel::dashboard {

// Morning 05:00–11:59, midday 12:00–16:59, evening 17:00–20:59, night 21:00–04:59.
enum class DayPeriod { Morning, Midday, Evening, Night };
DayPeriod dayPeriodOf(int hour);

using GreetingSet = std::array<std::string_view, 16>;
const GreetingSet& greetingSet(DayPeriod period);

// Whole days since the last day of the previous year (1 on 1 January), modulo 16, so each text
// returns every 16 days. 0 for a date that is not valid.
int greetingIndex(std::string_view date);

struct Greeting {
  DayPeriod period = DayPeriod::Morning;
  std::string_view icon;   // "sun" or "moon"
  std::string_view colour; // "#f59e0b"
  std::string text;        // "{greeting}, {nickname}", or the greeting alone without a nickname
  std::string dateLine;    // "Tuesday, December 15" in the household's locale
};

Greeting greetingFor(const LocalMoment& now, std::string_view nickname, std::string_view localeTag);

} // namespace quorrel::dashboard
