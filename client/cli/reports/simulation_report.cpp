// `quorrel report simulation [--scenario ID] [--trials N] [--seed S] [--volatility V]`: the risk
// view's percentile bands month by month and the share of trials that reach the target.
#include "client/cli/reports/planning_reports.h"
#include "client/cli/reports/report_command.h"
#include "client/core/dates.h"
#include "client/money/planning/figures/household_plan.h"
#include "client/money/planning/figures/simulation.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>

namespace quorrel::cli {

namespace {

// Runs seeded trials of the projection and writes their percentile bands as one JSON object.
// addSimulationReport binds the options to a shared SimulationFlags, whose initial values are the
// defaults for options left out. When the report runs, simulationJson chooses the scenario or the
// baseline, settles the seed, passes the options through clampedOptions and serializes what
// simulate returns.
struct SimulationFlags {
  std::string scenario;
  int trials = planning::kDefaultTrials;
  std::optional<std::uint32_t> seed;
  double volatility = 0.12; // "Typical markets", as the view opens
};

std::string simulationJson(const ReportHousehold& household, const SimulationFlags& flags) {
  const planning::PlanningInputs inputs =
      planning::householdPlan(household.data, *household.converter, localToday());
  const planning::Scenario* scenario = nullptr;
  if (!flags.scenario.empty()) {
    scenario = planning::scenarioById(inputs, flags.scenario);
    // A null `scenario` selects the baseline below, so an id that is not found must fail instead
    // of falling through to it.
    if (!scenario) throw ReportError("no scenario has the id " + flags.scenario);
  }
  // The order of precedence is the `--seed` option, then the scenario's own seed, then 1. Presence
  // decides, not value: `--seed 0` on a scenario with seed 7 runs with 0, and leaving the option
  // out runs with 7.
  const std::uint32_t seed = flags.seed ? *flags.seed : scenario ? scenario->seed : 1;
  const planning::SimulationOptions options =
      planning::clampedOptions(flags.volatility, 0, flags.trials, seed);
  const planning::SimulationResult result = planning::simulate(
      scenario ? planning::scenarioInput(inputs, *scenario) : planning::baselineInput(inputs),
      options, {}, 2);
  json::Document out(rapidjson::kObjectType);
  auto& allocator = out.GetAllocator();
  json::setMember(out, "scenario", scenario ? scenario->id : std::string("baseline"), allocator);
  // These three come from the result's options, not from the flags, so they show the values after
  // clampedOptions and the seed that was chosen. A double holds each 32-bit seed exactly.
  json::setMember(out, "trials", double(result.options.trials), allocator);
  json::setMember(out, "seed", double(result.options.seed), allocator);
  json::setMember(out, "volatility", result.options.volatility, allocator);
  json::Value months(rapidjson::kArrayType);
  for (std::size_t index = 0; index < result.months.size(); ++index) {
    // `months` and `bands` are parallel lists: the band at an index belongs to the month at that
    // index, so `bands` must not be the shorter one.
    const planning::Bands& bands = result.bands[index];
    json::Value month(rapidjson::kObjectType);
    json::setMember(month, "month", result.months[index], allocator);
    json::setMember(month, "p1", bands.p1, allocator);
    json::setMember(month, "p10", bands.p10, allocator);
    json::setMember(month, "p25", bands.p25, allocator);
    json::setMember(month, "p50", bands.p50, allocator);
    json::setMember(month, "p75", bands.p75, allocator);
    json::setMember(month, "p90", bands.p90, allocator);
    json::setMember(month, "p99", bands.p99, allocator);
    months.PushBack(std::move(month), allocator);
  }
  json::setMember(out, "months", std::move(months), allocator);
  json::setMember(out, "target", result.target, allocator);
  json::setMember(out, "successShare", result.successShare, allocator);
  return json::stringify(out);
}

} // namespace

void addSimulationReport(CLI::App& reports, const std::string& dataDirectory) {
  addReport(
      reports, dataDirectory, "simulation",
      "Seeded trials of the projection: percentile bands per month (p1 … p99) and successShare",
      [](CLI::App& report) -> ReportRun {
        // Parsing writes into these fields after this function has returned, so the options and
        // the runner need the same object, kept alive by the runner's copy of the pointer.
        auto flags = std::make_shared<SimulationFlags>();
        report.add_option("--scenario", flags->scenario,
                          "The saved scenario to run (default: the baseline)");
        // A number outside the range, such as 0, is refused during parsing, before the household
        // is opened. The help text spells out the limit and the default by hand, so it has to
        // change together with the planning constants.
        report.add_option("--trials", flags->trials, "Number of trials, 1 to 100000 (1000)")
            ->check(CLI::Range(1, planning::kMaxTrials));
        // Leaving the option out keeps the optional empty, which is how simulationJson tells a
        // missing seed from a given 0.
        report.add_option("--seed", flags->seed,
                          "Unsigned 32-bit seed (default: 1, or the scenario's own)");
        report
            .add_option("--volatility", flags->volatility,
                        "Annual return volatility as a fraction, 0 to 1 (0.12)")
            ->check(CLI::Range(0.0, 1.0));
        return [flags](const ReportContext& context) {
          return simulationJson(openReportHousehold(context.dataDirectory), *flags);
        };
      });
}

} // namespace quorrel::cli
