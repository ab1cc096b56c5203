// The greeting texts and how the hour and the day of the year choose one.
#include "client/home/dashboard/figures/greeting.h"

#include "client/core/dates.h"
#include "client/home/dashboard/figures/locale_dates.h"

#include <optional>

namespace quorrel::dashboard {
namespace {

// Turns a local moment into the dashboard's greeting. The hour picks one of four periods, the
// period picks an icon, a colour and a set of sixteen texts, and the day of the year picks the
// text within that set. Nothing is random or stored, so the same period of the same day gives the
// same text each time. The order of the texts in a set therefore decides which day shows which
// one.
constexpr GreetingSet kMorning = {
    "Great morning for a cup of coffee",
    "Don't forget to brush your teeth!",
    "Morning round-up",
    "Rise and budget",
    "Fresh day, fresh ledger",
    "Sunrise, savings up",
    "Good morning, money mover",
    "Let's tally up the day ahead",
    "What's for breakfast?",
    "A new day, a new balance",
    "Coffee first, then the books",
    "Morning check-in",
    "Hope you slept well!",
    "Stretch, sip, and save",
    "Bright and early",
    "Top of the morning",
};

constexpr GreetingSet kMidday = {
    "Don't spend it all in one place",
    "Lunch break check-in",
    "Halfway there",
    "Midday money minute",
    "Hope lunch was worth it",
    "Afternoon, money manager",
    "How's the day shaping up?",
    "A little midday math",
    "Snack break? Log it!",
    "Tea time totals",
    "Mid-day, mid-budget",
    "Keep calm and budget on",
    "Sun's high, spirits higher",
    "Pace yourself out there",
    "Afternoon affairs",
    "Time for a quick glance",
};

constexpr GreetingSet kEvening = {
    "Dinner's on whom tonight?",
    "Wind down with the numbers",
    "Evening tally time",
    "How did today treat the wallet?",
    "Sunset, settled accounts",
    "Time to close out the day",
    "Evening, big spender",
    "A look back at today",
    "Productive day, by the looks of it",
    "Dinner, drinks, and digits",
    "Evening review",
    "Hope the day was kind",
    "Wrap up the receipts",
    "Slow down, count up",
    "Twilight tally",
    "End-of-day edition",
};

constexpr GreetingSet kNight = {
    "Burning the midnight budget",
    "Night owl finances",
    "Late-night ledger",
    "Shouldn't you be asleep?",
    "Don't stay up too late",
    "One more glance before sleep",
    "Counting sheep... and savings",
    "Quiet hours, quiet books",
    "Tomorrow's a fresh start",
    "Sweet dreams of surplus",
    "Past your bedtime?",
    "Nightcap and numbers",
    "Lights out soon?",
    "The midnight money check",
    "Up late again?",
    "Stars are out, books are open",
};

struct PeriodLook {
  std::string_view icon;
  std::string_view colour;
};

// The views point to string literals, so they stay valid after the call and can be kept in a
// Greeting.
PeriodLook lookOf(DayPeriod period) {
  switch (period) {
  case DayPeriod::Morning:
    return {"sun", "#f59e0b"};
  case DayPeriod::Midday:
    return {"sun", "#eab308"};
  case DayPeriod::Evening:
    return {"sun", "#f97316"};
  // Night leaves the switch for the final return, which also gives the function a result for a
  // value outside the enum.
  case DayPeriod::Night:
    break;
  }
  return {"moon", "#818cf8"};
}

} // namespace

DayPeriod dayPeriodOf(int hour) {
  if (hour >= 5 && hour < 12) return DayPeriod::Morning;
  if (hour >= 12 && hour < 17) return DayPeriod::Midday;
  if (hour >= 17 && hour < 21) return DayPeriod::Evening;
  // Night spans midnight, so it is what remains when the three ranges above fail: 21 to 23 and 0
  // to 4.
  return DayPeriod::Night;
}

const GreetingSet& greetingSet(DayPeriod period) {
  switch (period) {
  case DayPeriod::Morning:
    return kMorning;
  case DayPeriod::Midday:
    return kMidday;
  case DayPeriod::Evening:
    return kEvening;
  case DayPeriod::Night:
    break;
  }
  return kNight;
}

int greetingIndex(std::string_view date) {
  const std::optional<CivilDate> day = parseDate(date);
  if (!day) return 0;
  // Subtracting 31 December of the year before makes 1 January day 1. 1 February is day 32 and
  // gives 0, as 16 January does. A year of 365 days ends on 365 % 16 = 13 and the next day gives
  // 1, so the cycle starts afresh each year.
  const auto dayOfYear = daysFromCivil(*day) - daysFromCivil({day->year - 1, 12, 31});
  return static_cast<int>(dayOfYear % 16);
}

Greeting greetingFor(const LocalMoment& now, std::string_view nickname,
                     std::string_view localeTag) {
  Greeting greeting;
  greeting.period = dayPeriodOf(now.hour);
  const PeriodLook look = lookOf(greeting.period);
  greeting.icon = look.icon;
  greeting.colour = look.colour;
  // The index is within 0..15, also for a date that does not parse, which matches the sixteen
  // texts of a set. A change to the set's size has to change the modulus in greetingIndex too.
  greeting.text = greetingSet(greeting.period)[static_cast<std::size_t>(greetingIndex(now.today))];
  if (!nickname.empty()) greeting.text.append(", ").append(nickname);
  greeting.dateLine = longDayText(now.today, localeTag);
  return greeting;
}

} // namespace quorrel::dashboard
