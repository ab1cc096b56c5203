// Planning's speed: the Goals tab's figures for a household of 100,000 transactions (under
// 20 ms), a 50-year projection (under 2 ms), and the simulation over 50 years at 1,000 trials
// (under 50 ms) and at 100,000 trials (under 3 s on two cores, peak memory under 200 MB).
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/goals/figures/goal_figures.h"
#include "client/money/goals/goals_view.h"
#include "client/money/planning/figures/projection.h"
#include "client/money/planning/figures/simulation.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

using namespace quorrel;

// Times three planning computations on fixed input. The goals benchmark adds goals and
// contributions to a generated household, then derives the figures and fills the view from them.
// The projection and the simulation need no household: both take their input from the same
// hand-built plan, so their times describe the same 50 years. Setup stays outside the timed loops,
// except that the plan's input is assembled anew for each run.
constexpr std::size_t kTransactions = 100'000;
// Fixed, so that results do not depend on the day of the run. It falls after the last
// contribution, dated 2025-12-05.
constexpr const char* kToday = "2025-12-15";

// The generated household with a dozen goals, some rooted in its accounts, each with a year of
// monthly contributions.
std::shared_ptr<const json::Document> householdWithGoals() {
  auto document =
      std::make_shared<json::Document>(json::parse(bench::generateHouseholdText(kTransactions)));
  // Everything added below is allocated from the document's own allocator, so the new values live
  // exactly as long as the document that holds them.
  auto& allocator = document->GetAllocator();
  json::Value goals(rapidjson::kArrayType);
  json::Value contributions(rapidjson::kArrayType);
  // Copied out of the document before it is changed; the household must have at least one account.
  const std::string account = (*document)["accounts"][0]["id"].GetString();
  for (int index = 0; index < 12; ++index) {
    json::Value goal(rapidjson::kObjectType);
    const std::string id = "goal-" + std::to_string(index);
    json::setMember(goal, "id", id, allocator);
    json::setMember(goal, "name", "Goal " + std::to_string(index), allocator);
    json::setMember(goal, "target", 5000.0 + index * 1000, allocator);
    json::setMember(goal, "currency", "USD", allocator);
    json::setMemberBool(goal, "active", true, allocator);
    // Goals 0, 3, 6 and 9 stay without a target date, so both kinds are measured. The month is a
    // single digit from 1 to 9, which the fixed 0 before it relies on: goal 11 gets 11 % 9 + 1 =
    // 3, hence 2027-03-15.
    if (index % 3 != 0)
      json::setMember(goal, "targetDate", "2027-0" + std::to_string(index % 9 + 1) + "-15",
                      allocator);
    // Goals 0, 4 and 8 are tied to the account; the others rest on their contributions alone.
    if (index % 4 == 0) json::setMember(goal, "accountId", account, allocator);
    json::setMember(goal, "createdAt", "2024-12-01T09:00:00.000Z", allocator);
    // PushBack moves the value and leaves goal null, so the contributions below refer to it
    // through the separate id string.
    goals.PushBack(goal, allocator);
    // Twelve contributions of 150 give each goal 1,800 in its own currency, 144 entries over all
    // goals.
    for (int month = 1; month <= 12; ++month) {
      json::Value contribution(rapidjson::kObjectType);
      json::setMember(contribution, "id", id + "-" + std::to_string(month), allocator);
      json::setMember(contribution, "goalId", id, allocator);
      json::setMember(contribution, "date",
                      "2025-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-05",
                      allocator);
      json::setMember(contribution, "amount", 150.0, allocator);
      json::setMember(contribution, "currency", "USD", allocator);
      contributions.PushBack(contribution, allocator);
    }
  }
  // The arrays are moved in, not copied, which is possible because they share the document's
  // allocator.
  json::setMember(*document, "goals", std::move(goals), allocator);
  json::setMember(*document, "goalContributions", std::move(contributions), allocator);
  return document;
}

// The Goals tab's figures and what its template is filled with.
void GoalsTab(benchmark::State& state) {
  // Static because the library may call this function several times while it settles on an
  // iteration count; the household is then generated only once.
  static const operations::FinanceData data =
      operations::toFinanceData(householdWithGoals(), "local");
  static const display::CurrencyConverter converter{display::householdMoneyOf(*data.document())};
  const display::MoneyFormat format("en-US");
  for (auto _ : state) {
    // Both steps are timed: deriving the figures from the data and turning them into the view.
    const goals::GoalFigures figures = goals::goalFigures(data, converter, kToday);
    web::ViewData view = goals::goalsTabView(figures, {format, "USD", "en-US", kToday});
    benchmark::DoNotOptimize(view);
  }
}
BENCHMARK(GoalsTab)->Unit(benchmark::kMillisecond);

// A busy plan over 50 years: a loan, a financed purchase, an income change and four events.
struct Plan {
  planning::StartPosition start;
  planning::Assumptions assumptions;
  std::vector<planning::Decision> decisions;
  std::vector<planning::RiskEvent> events;

  Plan() {
    start.liquid = 40000;
    start.invested = 120000;
    start.otherAssets = 300000;
    start.liabilities = 180000;
    // The single item accounts for the whole 300,000 of otherAssets; keep the two equal when
    // changing either.
    start.assetItems = {{300000, 0.03, false}};
    assumptions.growthRate = 0.06;
    assumptions.inflationRate = 0.025;
    assumptions.monthlyContribution = 1200;
    assumptions.horizonYears = 50;
    assumptions.targetAmount = 2000000;
    planning::Decision loan;
    loan.kind = planning::DecisionKind::Loan;
    loan.principal = 25000;
    loan.annualRate = 0.07;
    loan.termMonths = 60;
    planning::Decision car;
    car.kind = planning::DecisionKind::Purchase;
    car.startMonth = 12;
    car.price = 35000;
    car.depreciationRate = 0.15;
    car.financing = planning::Financing{0.05, 48, 5000};
    planning::Decision raise;
    raise.kind = planning::DecisionKind::IncomeChange;
    raise.startMonth = 24;
    raise.monthlyDelta = 400;
    // The vector takes copies, so a later change to loan, car or raise would not reach the plan.
    decisions = {loan, car, raise};
    planning::RiskEvent jobLoss;
    jobLoss.kind = planning::RiskKind::IncomeLoss;
    jobLoss.probability = 0.06;
    jobLoss.durationMonthsMax = 4;
    planning::RiskEvent expense;
    expense.kind = planning::RiskKind::Expense;
    expense.probability = 0.08;
    expense.amount = 6000;
    planning::RiskEvent windfall;
    windfall.kind = planning::RiskKind::Windfall;
    windfall.probability = 0.2;
    windfall.amount = 3000;
    planning::RiskEvent change;
    change.kind = planning::RiskKind::RecurringChange;
    change.probability = 0.5;
    // Negative, so this event lowers the recurring amount, whereas the windfall above adds money.
    change.changeAmount = -200;
    events = {jobLoss, expense, windfall, change};
  }
  // Builds a new input from the unchanged plan at each call, so every iteration starts from the
  // same position. Callers call it inside their loops, which puts this small cost in the measured
  // time.
  planning::ProjectionInput input() const {
    return {start, assumptions, "2025-12", events, decisions, 5200};
  }
};

void Projection50Years(benchmark::State& state) {
  const Plan plan;
  for (auto _ : state) {
    planning::Projection projection = planning::project(plan.input());
    benchmark::DoNotOptimize(projection);
  }
}
BENCHMARK(Projection50Years)->Unit(benchmark::kMicrosecond);

// The simulation over 50 years on two threads, as the risk view opens (typical market volatility,
// no inflation volatility); the peak resident memory of the whole process is reported.
void Simulation50Years(benchmark::State& state) {
  const Plan plan;
  // The trial count comes from the benchmark's argument, 1,000 or 100,000; the other options are
  // the same for both, so the two times differ by trials alone.
  const planning::SimulationOptions options{0.12, 0, static_cast<int>(state.range(0)), 7u};
  for (auto _ : state) {
    planning::SimulationResult result = planning::simulate(plan.input(), options, {}, 2);
    benchmark::DoNotOptimize(result);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes, so 204,800 is reported as 200. It is a high-water mark for
  // the process and never falls: benchmarks run earlier in the same process count too, so run one
  // alone to judge its own peak.
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
// Wall-clock time is used because the trials run on two threads, and the CPU time of the calling
// thread would miss work done on another.
BENCHMARK(Simulation50Years)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
