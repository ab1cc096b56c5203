// What the risk events do to a projection: spread as expected values over the horizon, or drawn
// at random months for one trial of the simulation.
#pragma once

#include "client/money/planning/figures/mulberry32.h"
#include "client/money/planning/figures/plan_inputs.h"

#include <vector>

namespace quorrel::planning {

// Arrays indexed by month 0 … H: a change to that month's contribution, and a lump added to the
// growing money after that month's net (it first shows in the next month).
struct EventSchedule {
  std::vector<double> contribution;
  std::vector<double> lump;
};

// The expected-value form. An income loss without its own amount takes `recurringIncome`.
EventSchedule expectedEvents(const std::vector<RiskEvent>& events, int horizonMonths,
                             double recurringIncome);

// One strike of a drawn event: from `month` on, `step` joins every contribution; at `month`
// itself `contribution` changes that month's and `lump` is added after it.
struct EventHit {
  int month = 0;
  double contribution = 0;
  double lump = 0;
  double step = 0;
};

// The random form for one trial, drawing from `generator` in the events' order; hits are appended
// in the order they were drawn. Events whose window holds no whole year are skipped.
void drawEvents(const std::vector<RiskEvent>& events, int horizonMonths, double recurringIncome,
                Mulberry32& generator, std::vector<EventHit>& hits);

} // namespace quorrel::planning
