// The payoff report: the payoff panel's projection for the amounts given, as JSON.
#include "client/cli/reports/payoff_report.h"

#include "client/cli/reports/report_command.h"
#include "client/core/dates.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/home/accounts/figures/payoff_outlook.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <memory>

namespace quorrel::cli {
namespace {

// Adds the `payoff` report, which projects a single debt from numbers on the command line. Parsing
// fills a shared PayoffArguments, and payoffJson checks the amounts, asks payoffOutlook for the
// projection and writes the chosen run together with its table by year. No household is read: the
// amounts and today's date are the whole input.
struct PayoffArguments {
  double owed = 0;
  double apr = 0;
  double payment = 0;
  double extra = 0;
};

// Zero is allowed. The finite test is needed besides the sign test, because a NaN compares false
// with 0 and would slip past `value < 0`.
void requireAmount(double value, std::string_view option) {
  if (!std::isfinite(value) || value < 0)
    throw ReportError("--" + std::string(option) + " must be zero or a positive number");
}

// The run at the payment plus the extra: the one the year table follows.
std::string payoffJson(const PayoffArguments& arguments, std::string_view today) {
  // The amounts are checked in this order and the first bad one ends the run, so a single message
  // appears even when several are wrong.
  for (const auto& [value, option] :
       {std::pair{arguments.owed, "owed"}, std::pair{arguments.apr, "apr"},
        std::pair{arguments.payment, "payment"}, std::pair{arguments.extra, "extra"}})
    requireAmount(value, option);
  json::Document report(rapidjson::kObjectType);
  auto& allocator = report.GetAllocator();
  const std::optional<accounts::PayoffOutlook> outlook = accounts::payoffOutlook(
      {arguments.owed, arguments.apr, arguments.payment, arguments.extra}, today);
  accounts::PayoffRun run;
  // Starts as the current month, which stands when there is no outlook and nothing is owed: such a
  // debt is already paid off.
  std::string debtFree = monthOf(today);
  if (outlook) {
    // The run with the extra payment wins when there is one. The run and its month must be picked
    // by the same condition, or the report would pair the months of one projection with the end
    // date of the other.
    run = outlook->withExtra ? *outlook->withExtra : outlook->baseline;
    debtFree = outlook->withExtra ? outlook->extraDebtFree : outlook->baselineDebtFree;
  } else if (arguments.owed > 0) {
    // Something owed and no payment: it never clears.
    run.feasible = false;
    // The cap stands in for an endless run, so "months" remains a number; "feasible" tells a
    // reader not to take it as a real term.
    run.monthsToDebtFree = accounts::kPayoffMonthCap;
    debtFree.clear();
  }
  json::setMember(report, "months", static_cast<double>(run.monthsToDebtFree), allocator);
  json::setMember(report, "interest", run.totalInterest, allocator);
  // A month is given for a feasible run only. Owing 500 with a payment of 0 and no outlook gives
  // "debtFree" null and "feasible" false.
  if (run.feasible)
    json::setMember(report, "debtFree", debtFree, allocator);
  else
    json::setMember(report, "debtFree", json::Value(rapidjson::kNullType), allocator);
  json::setMemberBool(report, "feasible", run.feasible, allocator);
  // Stays an empty array when there is no outlook, so "years" can be looped over in every case.
  json::Value years(rapidjson::kArrayType);
  if (outlook)
    for (const accounts::PayoffYear& year : outlook->years) {
      json::Value row(rapidjson::kObjectType);
      json::setMember(row, "year", static_cast<double>(year.year), allocator);
      json::setMember(row, "principal", year.principal, allocator);
      json::setMember(row, "interest", year.interest, allocator);
      json::setMember(row, "balanceLeft", year.balanceLeft, allocator);
      years.PushBack(row, allocator);
    }
  json::setMember(report, "years", std::move(years), allocator);
  return json::stringify(report);
}

} // namespace

void addPayoffReport(CLI::App& reports, const std::string& dataDirectory) {
  addReport(reports, dataDirectory, "payoff",
            "The payoff projection of one debt: months, interest, the month it is paid off and a "
            "table by year",
            [](CLI::App& report) -> ReportRun {
              // Held by the returned function too, as the options write into it after this scope
              // has ended.
              auto arguments = std::make_shared<PayoffArguments>();
              // Debt, rate and payment must be given; `--extra` may be left out and then keeps its
              // initial 0.
              report.add_option("--owed", arguments->owed, "The balance owed")->required();
              report.add_option("--apr", arguments->apr, "The yearly rate in percent (19.99)")
                  ->required();
              report.add_option("--payment", arguments->payment, "The monthly payment")->required();
              report.add_option("--extra", arguments->extra, "An extra monthly payment");
              // The context goes unused, so this report opens no storage and its result does not
              // depend on the data directory.
              return [arguments](const ReportContext&) {
                return payoffJson(*arguments, localToday());
              };
            });
}

} // namespace quorrel::cli
