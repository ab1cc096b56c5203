// `quorrel report projection [--scenario ID]`: the baseline's (or a scenario's) projected net
// worth month by month, in today's money too, with its loans' balances and summaries.
#include "client/cli/reports/planning_reports.h"
#include "client/cli/reports/report_command.h"
#include "client/core/dates.h"
#include "client/money/planning/figures/household_plan.h"

#include <CLI/CLI.hpp>
#include <memory>

namespace quorrel::cli {

namespace {

// Projects the household's net worth and writes the result as one JSON object. addProjectionReport
// declares the `--scenario` option and returns the runner; parsing fills the option's string, and
// only then does the runner open the household and call projectionJson. That derives the planning
// inputs as of today, projects either the named scenario or the baseline, and copies months, loans
// and target figures into the document. All values share the document's allocator, so they have to
// be built while `out` is alive.
std::string projectionJson(const ReportHousehold& household, const std::string& scenarioId) {
  const planning::PlanningInputs inputs =
      planning::householdPlan(household.data, *household.converter, localToday());
  const planning::Scenario* scenario = nullptr;
  if (!scenarioId.empty()) {
    scenario = planning::scenarioById(inputs, scenarioId);
    // From here on a null `scenario` means the baseline, so an unknown id has to stop here; it
    // would otherwise be reported as the baseline's figures.
    if (!scenario) throw ReportError("no scenario has the id " + scenarioId);
  }
  const planning::Projection projection = planning::project(
      scenario ? planning::scenarioInput(inputs, *scenario) : planning::baselineInput(inputs));
  json::Document out(rapidjson::kObjectType);
  auto& allocator = out.GetAllocator();
  json::setMember(out, "scenario", scenario ? scenario->id : std::string("baseline"), allocator);
  json::Value months(rapidjson::kArrayType);
  for (std::size_t index = 0; index < projection.points.size(); ++index) {
    const planning::ProjectionPoint& point = projection.points[index];
    json::Value month(rapidjson::kObjectType);
    json::setMember(month, "month", point.month, allocator);
    json::setMember(month, "net", point.net, allocator);
    json::setMember(month, "real", point.real, allocator);
    json::Value balances(rapidjson::kArrayType);
    // `index` picks the same month in the points and in each loan's balances, so the balances must
    // be at least as long as the points. The order is that of `projection.loans`, as in the
    // "loans" list below: the second number in loanBalances belongs to the second loan there.
    for (const planning::LoanSummary& loan : projection.loans)
      balances.PushBack(json::Value(loan.balances[index]), allocator);
    json::setMember(month, "loanBalances", std::move(balances), allocator);
    months.PushBack(std::move(month), allocator);
  }
  json::setMember(out, "months", std::move(months), allocator);
  json::Value loans(rapidjson::kArrayType);
  for (const planning::LoanSummary& summary : projection.loans) {
    json::Value loan(rapidjson::kObjectType);
    json::setMember(loan, "id", summary.id, allocator);
    json::setMember(loan, "name", summary.name, allocator);
    json::setMember(loan, "monthlyPayment", summary.monthlyPayment, allocator);
    json::setMember(loan, "totalInterest", summary.totalInterest, allocator);
    // payoffMonth is an index into the points, not a count to print: 2 gives the month text of the
    // third point. The test is for presence, so index 0 still counts as a payoff month.
    if (summary.payoffMonth)
      json::setMember(loan, "payoffMonth", projection.points[*summary.payoffMonth].month,
                      allocator);
    else
      json::setMember(loan, "payoffMonth", json::Value(rapidjson::kNullType), allocator);
    json::setMemberBool(loan, "paidOff", summary.paidOff, allocator);
    loans.PushBack(std::move(loan), allocator);
  }
  json::setMember(out, "loans", std::move(loans), allocator);
  // Both keys are written in either case, as null without a value, so a reader of the JSON can
  // rely on them. A target reached after 0 months is a value, not null.
  if (projection.monthsToTarget) {
    json::setMember(out, "monthsToTarget", double(*projection.monthsToTarget), allocator);
    json::setMember(out, "targetReachedOn", projection.targetReachedOn, allocator);
  } else {
    json::setMember(out, "monthsToTarget", json::Value(rapidjson::kNullType), allocator);
    json::setMember(out, "targetReachedOn", json::Value(rapidjson::kNullType), allocator);
  }
  return json::stringify(out);
}

} // namespace

void addProjectionReport(CLI::App& reports, const std::string& dataDirectory) {
  addReport(reports, dataDirectory, "projection",
            "Net worth month by month (months: month, net, real, loanBalances) and the loans",
            [](CLI::App& report) -> ReportRun {
              // The option writes into this string during parsing, after this function has
              // returned. The shared pointer captured by the runner keeps it alive until then.
              auto scenario = std::make_shared<std::string>();
              report.add_option("--scenario", *scenario,
                                "The saved scenario to project (default: the baseline)");
              return [scenario](const ReportContext& context) {
                return projectionJson(openReportHousehold(context.dataDirectory), *scenario);
              };
            });
}

} // namespace quorrel::cli
