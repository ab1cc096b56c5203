// The page at /analysis: the month's lead and breakdowns ("This month"), money in against money
// out ("Income & Net") and the months side by side ("Trends"), the tab kept in the address.
#pragma once

#include "client/web/page.h"

namespace quorrel::web {
class AppClient;
}

namespace quorrel::budgets {

// GET: `tab` (month (the default, absent from the address), flow, trends) and `month` (YYYY-MM,
// this month by default).
web::PageResult analysisPage(const web::PageRequest& request);

void registerAnalysis(web::AppClient& client);

} // namespace quorrel::budgets
