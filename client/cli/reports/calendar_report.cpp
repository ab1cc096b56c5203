// `quorrel report calendar [--month YYYY-MM]`: every day of a month (this month by default) with
// its entries, bill occurrences and net, and the grid's week totals.
#include "client/cli/reports/calendar_report.h"

#include "client/cli/reports/report_command.h"
#include "client/core/dates.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/person_settings.h"
#include "client/core/storage/device_storage.h"
#include "client/money/calendar/figures/calendar_report.h"

#include <CLI/CLI.hpp>
#include <memory>

namespace quorrel::cli {

// Adds the `calendar` report for one month. Registration declares the option and returns the
// function that does the work: it settles the month, loads the household for the current user and
// has calendarReportJson produce the text. A month that fails the check raises a ReportError
// before the storage is opened.
void addCalendarReport(CLI::App& reports, const std::string& dataDirectory) {
  addReport(reports, dataDirectory, "calendar",
            "A month's days with their entries, bill occurrences and net, and week totals",
            [](CLI::App& report) {
              // The option keeps a reference to this string, and the returned function holds it
              // alive past the end of registration.
              auto month = std::make_shared<std::string>();
              report.add_option("--month", *month, "The month (YYYY-MM), this month by default");
              return [month](const ReportContext& context) {
                // Taken once and passed on, so the default month and the day the report treats as
                // today match.
                const std::string today = localToday();
                const std::string shown = month->empty() ? monthOf(today) : *month;
                if (!isValidMonth(shown))
                  throw ReportError("--month must be a month (YYYY-MM), not \"" + shown + "\"");
                storage::DeviceStorage storage(context.dataDirectory);
                const operations::FinanceData data = operations::toFinanceData(
                    storage.documents().loadShared(), operations::currentUserKey());
                return calendar::calendarReportJson(data, shown, today);
              };
            });
}

} // namespace quorrel::cli
