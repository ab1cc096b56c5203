// `quorrel report budgets --month YYYY-MM` and `quorrel report spending --month YYYY-MM`: a
// month's budget rows, and its spending summed every way, in the home currency.
#include "client/cli/reports/budgets_report.h"

#include "client/cli/reports/report_command.h"
#include "client/core/dates.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/person_settings.h"
#include "client/core/storage/device_storage.h"
#include "client/money/budgets/figures/budget_report.h"

#include <CLI/CLI.hpp>
#include <memory>

namespace quorrel::cli {
namespace {

using MonthReport = std::string (*)(const operations::FinanceData&, std::string_view,
                                    std::string_view);

// Registers one report that takes a month. The two reports differ only in name, description and
// `write`, a plain function pointer that is copied into both lambdas and so raises no question of
// lifetime.
void addMonthReport(CLI::App& reports, const std::string& dataDirectory, const std::string& name,
                    const std::string& description, MonthReport write) {
  addReport(reports, dataDirectory, name, description, [write](CLI::App& report) {
    // Shared with the function returned below, because the option is filled during parsing, when
    // this scope has already ended.
    auto month = std::make_shared<std::string>();
    report.add_option("--month", *month, "The month (YYYY-MM), this month by default");
    return [month, write](const ReportContext& context) {
      // One reading of the day serves both the default month and the figures, so they agree even
      // when the run crosses midnight.
      const std::string today = localToday();
      // An option left out and one given as empty text look the same here, and both mean the
      // current month.
      const std::string chosen = month->empty() ? monthOf(today) : *month;
      if (!isValidMonth(chosen))
        throw ReportError("--month must be a month (YYYY-MM), not \"" + chosen + "\"");
      // Opened after the month has passed its check, so a mistyped month is reported without the
      // storage being opened.
      storage::DeviceStorage storage(context.dataDirectory);
      const operations::FinanceData data =
          operations::toFinanceData(storage.documents().loadShared(), operations::currentUserKey());
      return write(data, chosen, today);
    };
  });
}

} // namespace

void addBudgetsReports(CLI::App& reports, const std::string& dataDirectory) {
  addMonthReport(reports, dataDirectory, "budgets", "A month's budget rows",
                 budgets::budgetsReportJson);
  addMonthReport(reports, dataDirectory, "spending",
                 "A month's spending by category, group, tag, method and account, with the "
                 "typical month and the expected cost",
                 budgets::spendingReportJson);
}

} // namespace quorrel::cli
