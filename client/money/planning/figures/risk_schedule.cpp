// Risk events in their expected-value and random forms.
#include "client/money/planning/figures/risk_schedule.h"

#include <algorithm>
#include <cmath>

namespace quorrel::planning {

namespace {

// Turns risk events into monthly effects in two forms that share the same window and duration
// helpers. expectedEvents adds probability-weighted amounts to fixed arrays, while drawEvents
// rolls a generator and appends the strikes that happen. The probability counts per year of the
// window, except for RecurringChange, which happens at most once in it. Windows are whole years,
// with the end year left out and cut to the horizon.
struct Window {
  int low = 0;  // first year
  int high = 0; // year after the last
  int years() const { return std::max(0, high - low); }
};

// Only whole years count: a horizon of 30 months gives 2 years. Fractional bounds are floored, and
// a start at or past the end gives a window of zero years.
Window windowOf(const RiskEvent& event, int horizonMonths) {
  const int horizonYears = horizonMonths / 12;
  Window window;
  if (event.windowStartYear)
    window.low = std::max(0, static_cast<int>(std::floor(*event.windowStartYear)));
  window.high = horizonYears;
  if (event.windowEndYear)
    window.high = std::min(horizonYears, static_cast<int>(std::floor(*event.windowEndYear)));
  return window;
}

double reductionOf(const RiskEvent& event, double recurringIncome) {
  return event.reductionAmount ? *event.reductionAmount : recurringIncome;
}

int shortest(const RiskEvent& event) {
  return std::max(1, static_cast<int>(std::lround(event.durationMonths)));
}

// A maximum below the minimum is raised to it, so the range from shortest to longest is never
// empty.
int longest(const RiskEvent& event) {
  const int low = shortest(event);
  if (!event.durationMonthsMax) return low;
  return std::max(low, static_cast<int>(std::lround(*event.durationMonthsMax)));
}

// Years 2 to 5 give 3.5 × 12 = month 42. The clamp keeps the result a valid index into arrays of
// horizon + 1 entries, even for a window that starts beyond the horizon.
int middleMonth(const Window& window, int horizonMonths) {
  const double month = std::round((window.low + window.high) / 2.0 * 12);
  return std::clamp(static_cast<int>(month), 0, horizonMonths);
}

} // namespace

EventSchedule expectedEvents(const std::vector<RiskEvent>& events, int horizonMonths,
                             double recurringIncome) {
  const int horizon = std::max(0, horizonMonths);
  EventSchedule schedule;
  schedule.contribution.assign(horizon + 1, 0.0);
  schedule.lump.assign(horizon + 1, 0.0);
  for (const RiskEvent& event : events) {
    const Window window = windowOf(event, horizon);
    const double years = window.years();
    const double chance = event.probability;
    switch (event.kind) {
    case RiskKind::IncomeLoss: {
      // Expected months without income are chance × years × mean duration. With 0.1, 10 years and
      // 3 to 6 months that is 4.5 months, a share of 0.0375 of a 120-month horizon.
      const double months =
          std::min<double>(horizon, chance * years * (shortest(event) + longest(event)) / 2.0);
      if (months <= 0 || horizon == 0) break;
      const double share = months / horizon;
      for (int month = 0; month < horizon; ++month) {
        schedule.contribution[month] -= reductionOf(event, recurringIncome) * share;
        schedule.lump[month] -= event.extraMonthlyDrain * share;
      }
      break;
    }
    case RiskKind::Expense:
    case RiskKind::Windfall: {
      const double sign = event.kind == RiskKind::Expense ? -1 : 1;
      // The whole window's expected total lands in one month: a chance of 0.2 of 500 over 4 years
      // puts 400 at the middle. An empty window adds 0.
      schedule.lump[middleMonth(window, horizon)] += sign * chance * event.amount * years;
      break;
    }
    case RiskKind::RecurringChange:
      if (years <= 0) break;
      for (int month = middleMonth(window, horizon); month <= horizon; ++month)
        schedule.contribution[month] += chance * event.changeAmount;
      break;
    }
  }
  return schedule;
}

void drawEvents(const std::vector<RiskEvent>& events, int horizonMonths, double recurringIncome,
                Mulberry32& generator, std::vector<EventHit>& hits) {
  const int horizon = std::max(0, horizonMonths);
  for (const RiskEvent& event : events) {
    const Window window = windowOf(event, horizon);
    const int years = window.years();
    if (years <= 0) continue;
    if (event.kind == RiskKind::RecurringChange) {
      // How many numbers are drawn depends on the outcomes, so adding, dropping or reordering a
      // draw changes each later result for the same seed.
      if (generator.next() < event.probability) {
        const int offset = static_cast<int>(std::floor(generator.next() * years * 12));
        hits.push_back({std::min(horizon, window.low * 12 + offset), 0, 0, event.changeAmount});
      }
      continue;
    }
    for (int year = window.low; year < window.high; ++year) {
      if (!(generator.next() < event.probability)) continue;
      const int month =
          std::min(horizon, year * 12 + static_cast<int>(std::floor(generator.next() * 12)));
      switch (event.kind) {
      case RiskKind::Expense:
        hits.push_back({month, 0, -event.amount, 0});
        break;
      case RiskKind::Windfall:
        hits.push_back({month, 0, event.amount, 0});
        break;
      case RiskKind::IncomeLoss: {
        const int low = shortest(event);
        const int high = longest(event);
        int duration = low;
        // The extra number is drawn only when there is a range. For 3 to 6 months the factor is 4,
        // which makes both ends possible.
        if (high > low)
          duration = low + static_cast<int>(std::floor(generator.next() * (high - low + 1)));
        const double reduction = reductionOf(event, recurringIncome);
        // A long loss can run past the start of the next year's strike, so the hits are not in
        // month order and the caller has to sort them.
        for (int out = month; out < month + duration && out <= horizon - 1; ++out)
          hits.push_back({out, -reduction, -event.extraMonthlyDrain, 0});
        break;
      }
      case RiskKind::RecurringChange:
        break;
      }
    }
  }
}

} // namespace quorrel::planning
