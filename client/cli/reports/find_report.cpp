// `quorrel report find [--q TEXT] [--from DATE] [--to DATE] [--type T] [--account ID] [--group G]
// [--category C] [--tag T]... [--min N] [--max N]`: every entry the ledger's search finds, with
// their count and total in the home currency.
#include "client/cli/reports/find_report.h"

#include "client/cli/reports/report_command.h"
#include "client/core/dates.h"
#include "client/core/js_text.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/person_settings.h"
#include "client/core/storage/device_storage.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/find/figures/find_report.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <memory>

namespace quorrel::cli {
namespace {

// Adds the `find` report, which runs the ledger's search from the command line. Parsing fills a
// shared FindOptions; when the report runs, the dates, type and amounts are checked, the household
// is loaded, and its entries are turned into items that the filters then narrow down. The amounts
// wait as text in `min` and `max` until amountOption has checked them, while the other options go
// straight into the filters. Bad input raises a ReportError before the storage is opened.
struct FindOptions {
  find::FindFilters filters;
  std::string min, max;
};

// Empty text means no bound, which differs from a bound of 0: "0" yields the value 0. Negative,
// infinite and not-a-number results are refused, and the message quotes the text as it was typed.
std::optional<double> amountOption(const std::string& given, std::string_view name) {
  if (given.empty()) return std::nullopt;
  const double value = jsNumber(given);
  if (!std::isfinite(value) || value < 0)
    throw ReportError("--" + std::string(name) + " must be an amount of 0 or more, not \"" + given +
                      "\"");
  return value;
}

// An empty date passes, since it stands for an open end of the range.
void checkDate(const std::string& given, std::string_view name) {
  if (!given.empty() && !isValidDate(given))
    throw ReportError("--" + std::string(name) + " must be a date (YYYY-MM-DD), not \"" + given +
                      "\"");
}

} // namespace

void addFindReport(CLI::App& reports, const std::string& dataDirectory) {
  addReport(reports, dataDirectory, "find",
            "Every entry a search of the ledger finds, with the total", [](CLI::App& report) {
              auto options = std::make_shared<FindOptions>();
              // The options bind to members of the shared object, not to a local copy, so what
              // parsing writes is what the report later reads.
              find::FindFilters& filters = options->filters;
              report.add_option("--q", filters.search, "Search text");
              report.add_option("--from", filters.from, "First day (YYYY-MM-DD)");
              report.add_option("--to", filters.to, "Last day (YYYY-MM-DD)");
              report.add_option("--type", filters.type, "income, spent or transfer");
              report.add_option("--account", filters.account, "An account id");
              report.add_option("--group", filters.group, "A category group");
              report.add_option("--category", filters.category, "A category");
              report.add_option("--tag", filters.tags, "A tag (repeatable; any of them)");
              report.add_option("--min", options->min, "Smallest amount in the home currency");
              report.add_option("--max", options->max, "Largest amount in the home currency");
              return [options](const ReportContext& context) {
                // Works on a copy, so setting the amounts below leaves the parsed options
                // untouched.
                find::FindFilters filters = options->filters;
                checkDate(filters.from, "from");
                checkDate(filters.to, "to");
                // The comparison is exact, so "Income" with a capital is refused. Left unchecked,
                // an unknown type would reach the search as a filter.
                if (!filters.type.empty() && filters.type != "income" && filters.type != "spent" &&
                    filters.type != "transfer")
                  throw ReportError("--type must be income, spent or transfer, not \"" +
                                    filters.type + "\"");
                filters.min = amountOption(options->min, "min");
                filters.max = amountOption(options->max, "max");
                storage::DeviceStorage storage(context.dataDirectory);
                const operations::FinanceData data = operations::toFinanceData(
                    storage.documents().loadShared(), operations::currentUserKey());
                const std::shared_ptr<const json::Document>& document = data.document();
                // The document may be null, in which case an empty object stands in and the
                // converter is still built.
                const display::CurrencyConverter converter(display::householdMoneyOf(
                    document ? static_cast<const json::Value&>(*document) : json::emptyObject()));
                // The number format follows the locale held by the converter's currencies, so the
                // converter has to exist first.
                const display::MoneyFormat format(converter.currencies().locale);
                const std::string today = localToday();
                // Items are built from the whole household and filtered afterwards. They are given
                // the converter because `--min` and `--max` are amounts in the home currency.
                const std::vector<find::FindItem> items =
                    find::buildFindItems({data, converter, format, today});
                // The filters are activated with the same `today` the items were built with, so
                // both steps work from one date.
                return find::findReportJson(
                    find::findMatches(items, find::activate(filters, today)));
              };
            });
}

} // namespace quorrel::cli
