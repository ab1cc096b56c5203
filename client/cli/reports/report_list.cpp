// The reports, in the order `quorrel report --help` lists them. Each feature's report lives in its
// own file beside this one and joins here with one line.
#include "client/cli/reports/report_list.h"

#include "client/cli/reports/accounts_report.h"
#include "client/cli/reports/bills_report.h"
#include "client/cli/reports/budgets_report.h"
#include "client/cli/reports/calendar_report.h"
#include "client/cli/reports/find_report.h"
#include "client/cli/reports/payoff_report.h"
#include "client/cli/reports/planning_reports.h"

namespace quorrel::cli {

void addEveryReport(CLI::App& reports, const std::string& dataDirectory) {
  addGoalsReport(reports, dataDirectory);
  addProjectionReport(reports, dataDirectory);
  addSimulationReport(reports, dataDirectory);
  addBillsReport(reports, dataDirectory);
  addAccountsReport(reports, dataDirectory);
  addPayoffReport(reports, dataDirectory);
  addBudgetsReports(reports, dataDirectory);
  addFindReport(reports, dataDirectory);
  addCalendarReport(reports, dataDirectory);
}

} // namespace quorrel::cli
