// `quorrel report bills [--from DATE] [--to DATE]`: the scheduled entries of a range of days (this
// month by default), the range's figures and the recurring charges found in the history.
#include "client/cli/reports/bills_report.h"

#include "client/cli/reports/report_command.h"
#include "client/core/bills/occurrences.h"
#include "client/core/dates.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/person_settings.h"
#include "client/core/storage/device_storage.h"
#include "client/money/bills/figures/bills_report.h"

#include <CLI/CLI.hpp>
#include <memory>

namespace quorrel::cli {
namespace {

// Adds the `bills` report, which lists scheduled entries between two days. Registration declares
// two text options, and the returned function later turns them into a window, loads the household
// as the current user sees it and leaves the figures and JSON to billsReportJson. dateOption
// settles each end of the window: empty text takes the fallback, and anything that is not a valid
// date raises a ReportError.
std::string dateOption(const std::string& given, std::string_view name, std::string fallback) {
  if (given.empty()) return fallback;
  if (!isValidDate(given))
    throw ReportError("--" + std::string(name) + " must be a date (YYYY-MM-DD), not \"" + given +
                      "\"");
  return given;
}

} // namespace

void addBillsReport(CLI::App& reports, const std::string& dataDirectory) {
  addReport(reports, dataDirectory, "bills",
            "Scheduled entries of a range (this month by default) and detected recurring charges",
            [](CLI::App& report) {
              // CLI11 writes into these strings while parsing, after this function has returned.
              // The returned function shares their ownership, so they stay alive until the report
              // reads them.
              auto from = std::make_shared<std::string>();
              auto to = std::make_shared<std::string>();
              report.add_option("--from", *from, "First day (YYYY-MM-DD)");
              report.add_option("--to", *to, "Last day (YYYY-MM-DD)");
              return [from, to](const ReportContext& context) {
                // Today is read once, so the default month and `window.today` cannot fall on
                // different sides of midnight.
                const std::string today = localToday();
                const std::string month = monthOf(today);
                bills::ReportWindow window;
                // Each end falls back by itself: on 2024-02-10 with just `--to 2024-03-15`, the
                // window runs from 2024-02-01 to 2024-03-15.
                window.from = dateOption(*from, "from", bills::firstDayOf(month));
                window.to = dateOption(*to, "to", bills::lastDayOf(month));
                window.today = today;
                storage::DeviceStorage storage(context.dataDirectory);
                const operations::FinanceData data = operations::toFinanceData(
                    storage.documents().loadShared(), operations::currentUserKey());
                return bills::billsReportJson(data, window);
              };
            });
}

} // namespace quorrel::cli
