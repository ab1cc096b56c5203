// The Budgets tab of the planning page: the month's budget rows with their bars, and a budget
// set or cleared in place.
#pragma once

#include "client/web/page.h"

namespace quorrel::planning {
class PlanningPage;
}

namespace quorrel::budgets {

// `month` (YYYY-MM) in the request chooses the month; this month otherwise.
web::Html budgetsTab(const web::PageRequest& request);

// Plugs the tab into the planning page.
void registerBudgetsTab(planning::PlanningPage& page);

} // namespace quorrel::budgets
