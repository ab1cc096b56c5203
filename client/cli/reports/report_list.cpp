// The reports, in the order `quorrel report --help` lists them. Each feature's report lives in its
// own file beside this one and joins here with one line.
#include "client/cli/reports/report_list.h"

#include "client/cli/reports/accounts_report.h"
#include "client/cli/reports/payoff_report.h"

namespace quorrel::cli {

void addEveryReport(CLI::App& reports, const std::string& dataDirectory) {
  addAccountsReport(reports, dataDirectory);
  addPayoffReport(reports, dataDirectory);
}

} // namespace quorrel::cli
