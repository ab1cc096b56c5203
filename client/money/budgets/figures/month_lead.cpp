// Choosing the month's badge and headline from its pace or from how it compares with usual.
#include "client/money/budgets/figures/month_lead.h"

namespace quorrel::budgets {

// Picks a month's badge and headline by its tense: fixed text for a future month, pace against the
// projection for the current one, and distance from usual spending for a past one.
bool comparesWithUsual(const MonthLeadInput& input) {
  return input.historyMonths >= 3 && input.usual > 0;
}

MonthLead monthLead(const MonthLeadInput& input) {
  const std::string& month = input.monthName;
  switch (input.tense) {
  case MonthTense::Future:
    return {"Upcoming", month + " is coming up", "Based on bills and typical spending."};
  case MonthTense::Current: {
    // Projected 900 with half the month gone gives a target of 450: 500 is fast, 400 is easy, 460
    // is on track.
    const double target = input.projected * input.shareGone;
    if (input.spent > 1.1 * target) return {"Spending fast", "Spending fast this " + month, ""};
    if (input.spent < 0.9 * target) return {"Going easy", "Going easy this " + month, ""};
    return {"On track", "On track for " + month, ""};
  }
  case MonthTense::Past:
    break;
  }
  if (!comparesWithUsual(input)) return {"Wrapped up", month + " wrapped up", ""};
  // The check above has ruled out dividing by a `usual` of 0. Spending 460 against 400 gives 0.15,
  // above usual.
  const double change = (input.spent - input.usual) / input.usual;
  if (change > 0.10) return {"Above usual", month + " ran above usual", ""};
  if (change < -0.10) return {"Below usual", month + " came in easy", ""};
  return {"A normal month", "A steady " + month, ""};
}

} // namespace quorrel::budgets
