// The seeded simulation: the generators and percentiles against a JavaScript engine running the
// same algorithm, equal figures in the month-by-month and the trial-by-trial order, the same
// bands for the same seed, and zero volatility giving the projection.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/money/planning/figures/mulberry32.h"
#include "client/money/planning/figures/projection.h"
#include "client/money/planning/figures/simulation.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace quorrel::planning {
namespace {

// Holds the simulation to known answers. A script run by node supplies reference draws and bands,
// simulateTrialByTrial() gives the figures simulate() must equal on one, two or three threads, and
// project() is the yardstick when nothing is left to chance. The two orders are compared exactly,
// because a figure may depend on the input and the seed but not on how the work is divided.
const std::vector<Decision> kNoDecisions;
const std::vector<RiskEvent> kNoEvents;

// Returns what the script prints, with its error output thrown away. An empty string means no
// answer, as when node is missing, and the caller then skips its test.
std::string runNode(const std::string& script) {
  std::string output;
  FILE* pipe = popen(("node " + script + " 2>/dev/null").c_str(), "r");
  if (!pipe) return output;
  std::array<char, 4096> buffer{};
  // fread returns 0 at the end, which stops the loop. The count is passed on because the buffer
  // has no terminating zero.
  while (std::size_t read = std::fread(buffer.data(), 1, buffer.size(), pipe))
    output.append(buffer.data(), read);
  pclose(pipe);
  return output;
}

// For 10,000 the tolerance is 1e-8 + 1e-9. The fixed part keeps it above zero when 0 is expected.
// Maths functions can differ in the last digits between engines, so equality would be too strict.
void expectClose(double expected, double actual) {
  EXPECT_NEAR(expected, actual, std::abs(expected) * 1e-12 + 1e-9);
}

TEST(Mulberry32, KnownDrawsAndPositionsComputedDirectly) {
  Mulberry32 generator(1);
  const std::array<double, 5> known{0.6270739405881613, 0.002735721180215478, 0.5274470399599522,
                                    0.9810509674716741, 0.9683778982143849};
  // Each draw is a 32-bit integer divided by 2^32, which a double holds exactly, so plain equality
  // works.
  for (double expected : known)
    EXPECT_EQ(expected, generator.next());
  // Skipping straight to a position gives what drawing up to it gives.
  Mulberry32 walked(0xDEADBEEF);
  for (int draw = 0; draw < 1000; ++draw)
    walked.next();
  // Mulberry32 adds a fixed step to its state per draw, so position 1,000 can be computed
  // directly. Both sides then give draw 1,001.
  EXPECT_EQ(Mulberry32::at(0xDEADBEEF, 1000).next(), walked.next());
}

TEST(Simulation, MatchesTheJavaScriptEngine) {
  const std::string text = runNode(QUORREL_KNOWN_ANSWERS_SCRIPT);
  if (text.empty()) GTEST_SKIP() << "node is not installed";
  const json::Document expected = json::parse(text);

  const auto& uniforms = (*json::arrayMember(expected, "uniforms")).GetArray();
  Mulberry32 first(1);
  for (const json::Value& value : uniforms)
    EXPECT_EQ(value.GetDouble(), first.next());
  Mulberry32 second(42);
  for (const json::Value& value : (*json::arrayMember(expected, "normals")).GetArray())
    expectClose(value.GetDouble(), normalDraw(second));

  // These figures, the seed and the trial count must stay equal to those behind the script's
  // bands, or the comparison means nothing.
  StartPosition start;
  start.liquid = 10000;
  Assumptions assumptions;
  assumptions.growthRate = 0.06;
  assumptions.inflationRate = 0.02;
  assumptions.monthlyContribution = 200;
  assumptions.horizonYears = 1;
  assumptions.targetAmount = 12000;
  const ProjectionInput input{start, assumptions, "2026-12", kNoEvents, kNoDecisions, 0};
  SimulationOptions options;
  options.volatility = 0.15;
  options.inflationVolatility = 0.01;
  options.trials = 25;
  options.seed = 7;
  for (const SimulationResult& result :
       {simulate(input, options, {}, 2), simulateTrialByTrial(input, options)}) {
    const auto& bands = (*json::arrayMember(expected, "bands")).GetArray();
    ASSERT_EQ(bands.Size(), result.bands.size());
    for (rapidjson::SizeType month = 0; month < bands.Size(); ++month) {
      const Bands& got = result.bands[month];
      // The script's inner arrays are read by position, so this order has to follow theirs.
      const std::array<double, 7> values{got.p1,  got.p10, got.p25, got.p50,
                                         got.p75, got.p90, got.p99};
      for (rapidjson::SizeType index = 0; index < 7; ++index)
        expectClose(bands[month][index].GetDouble(), values[index]);
    }
    EXPECT_EQ(json::numberMember(expected, "successShare").value(), result.successShare);
  }
}

// A household with a loan, a financed purchase, an income change and every kind of event.
struct Busy {
  StartPosition start;
  Assumptions assumptions;
  std::vector<Decision> decisions;
  std::vector<RiskEvent> events;

  Busy() {
    start.liquid = 20000;
    start.invested = 15000;
    start.otherAssets = 8000;
    start.liabilities = 3000;
    // This one item makes up the whole of otherAssets and loses 10 percent a year.
    start.assetItems = {{8000, -0.1, false}};
    assumptions.growthRate = 0.05;
    assumptions.inflationRate = 0.025;
    assumptions.monthlyContribution = 400;
    assumptions.horizonYears = 4;
    assumptions.targetAmount = 60000;
    Decision loan;
    loan.kind = DecisionKind::Loan;
    loan.principal = 10000;
    loan.annualRate = 0.06;
    loan.termMonths = 24;
    Decision car;
    car.kind = DecisionKind::Purchase;
    car.startMonth = 5;
    car.price = 18000;
    car.depreciationRate = 0.15;
    car.financing = Financing{0.04, 36, 3000};
    Decision raise;
    raise.kind = DecisionKind::IncomeChange;
    raise.startMonth = 10;
    raise.monthlyDelta = 250;
    decisions = {loan, car, raise};
    RiskEvent jobLoss;
    jobLoss.kind = RiskKind::IncomeLoss;
    jobLoss.probability = 0.3;
    jobLoss.durationMonths = 1;
    jobLoss.durationMonthsMax = 4;
    jobLoss.extraMonthlyDrain = 50;
    RiskEvent expense;
    expense.kind = RiskKind::Expense;
    expense.probability = 0.4;
    expense.amount = 2500;
    RiskEvent windfall;
    windfall.kind = RiskKind::Windfall;
    windfall.probability = 0.2;
    windfall.amount = 4000;
    windfall.windowStartYear = 1;
    windfall.windowEndYear = 3;
    RiskEvent change;
    change.kind = RiskKind::RecurringChange;
    change.probability = 0.5;
    change.changeAmount = -150;
    events = {jobLoss, expense, windfall, change};
  }
  // Built anew from the members on each call, so a test can change them first, as the one that
  // clears the events does.
  ProjectionInput input() const { return {start, assumptions, "2026-12", events, decisions, 2800}; }
};

// A failed size check leaves this function but not the calling test, which goes on.
void expectSameFigures(const SimulationResult& a, const SimulationResult& b) {
  ASSERT_EQ(a.bands.size(), b.bands.size());
  for (std::size_t month = 0; month < a.bands.size(); ++month) {
    const Bands& x = a.bands[month];
    const Bands& y = b.bands[month];
    // The extra parentheses keep the commas of the array type and its list from splitting the
    // macro's arguments.
    EXPECT_EQ((std::array<double, 7>{x.p1, x.p10, x.p25, x.p50, x.p75, x.p90, x.p99}),
              (std::array<double, 7>{y.p1, y.p10, y.p25, y.p50, y.p75, y.p90, y.p99}))
        << "month " << month;
    EXPECT_EQ(a.distributions[month].bins, b.distributions[month].bins) << "month " << month;
    EXPECT_EQ(a.distributions[month].low, b.distributions[month].low);
    EXPECT_EQ(a.distributions[month].high, b.distributions[month].high);
  }
  EXPECT_EQ(a.successShare, b.successShare);
}

TEST(Simulation, MonthByMonthEqualsTrialByTrialOnAnyNumberOfThreads) {
  const Busy busy;
  // The fields are volatility, inflation volatility, trials and seed. Neither 701 nor 301 trials
  // divide evenly by 2 or 3, so uneven shares are covered. The name ends in an underscore because
  // volatile is a keyword.
  const SimulationOptions volatile_{0.2, 0.01, 701, 123456789u};
  // Without volatility the trials still differ, through the events.
  const SimulationOptions steady{0, 0, 301, 99u};
  for (const SimulationOptions& options : {volatile_, steady}) {
    const SimulationResult plain = simulateTrialByTrial(busy.input(), options);
    expectSameFigures(plain, simulate(busy.input(), options, {}, 1));
    expectSameFigures(plain, simulate(busy.input(), options, {}, 2));
    expectSameFigures(plain, simulate(busy.input(), options, {}, 3));
    SimulationOptions many = options;
    many.trials = 12001; // enough for three threads
    expectSameFigures(simulateTrialByTrial(busy.input(), many),
                      simulate(busy.input(), many, {}, 3));
  }
}

TEST(Simulation, TheSameSeedGivesTheSameBandsAndAnotherSeedOthers) {
  const Busy busy;
  const SimulationResult first = simulate(busy.input(), {0.12, 0, 500, 2024u}, {}, 2);
  expectSameFigures(first, simulate(busy.input(), {0.12, 0, 500, 2024u}, {}, 2));
  const SimulationResult other = simulate(busy.input(), {0.12, 0, 500, 2025u}, {}, 2);
  EXPECT_NE(first.bands.back().p50, other.bands.back().p50);
}

TEST(Simulation, ZeroVolatilityWithoutEventsIsTheProjectionInEveryTrial) {
  Busy busy;
  // In the simulation events strike by chance, while the projection uses their expected form, so
  // they have to go before the two can agree.
  busy.events.clear();
  const Projection projection = project(busy.input());
  const SimulationResult result = simulate(busy.input(), {0, 0, 50, 5u}, {}, 2);
  ASSERT_EQ(result.bands.size(), projection.points.size());
  for (std::size_t month = 0; month < result.bands.size(); ++month) {
    // With p1 and p99 both on the projected value, the bands between them are there too.
    EXPECT_DOUBLE_EQ(result.bands[month].p1, projection.points[month].net);
    EXPECT_DOUBLE_EQ(result.bands[month].p99, projection.points[month].net);
  }
  // The real net at the horizon is below the 60,000 target in every trial, or above in all.
  const bool reached = projection.points.back().real >= 60000;
  EXPECT_EQ(result.successShare, reached ? 1.0 : 0.0);
}

TEST(Simulation, ProgressIsToldAndAnswerFalseCancels) {
  const Busy busy;
  std::vector<double> told;
  // The callback gets the share done and answers whether to go on. 48 / 12 gives four calls.
  const SimulationResult done = simulate(busy.input(), {0.12, 0, 20, 1u}, [&](double share) {
    told.push_back(share);
    return true;
  });
  EXPECT_FALSE(done.cancelled);
  ASSERT_EQ(told.size(), 4u); // a stretch of 12 months at a time over 48
  EXPECT_DOUBLE_EQ(told.back(), 1.0);
  const SimulationResult stopped =
      simulate(busy.input(), {0.12, 0, 20, 1u}, [](double) { return false; });
  EXPECT_TRUE(stopped.cancelled);
}

TEST(Simulation, OptionsAreBroughtIntoRange) {
  struct Case {
    // The raw trial count is a double as well, so a case can hand in NaN.
    double volatility, inflation, trials;
    SimulationOptions expected;
  };
  // Volatilities are held to 0 to 1 and trials to 1 to 100,000, so 1.5 becomes 1 and 250,000
  // becomes 100,000. NaN falls back to 0, and to 1,000 for the trials.
  for (const Case& c :
       {Case{0.12, 0, 1000, {0.12, 0, 1000, 3}}, Case{-1, 2, 0, {0, 1, 1, 3}},
        Case{1.5, -0.1, 250000, {1, 0, 100000, 3}}, Case{NAN, NAN, NAN, {0, 0, 1000, 3}}}) {
    const SimulationOptions got = clampedOptions(c.volatility, c.inflation, c.trials, 3);
    EXPECT_EQ(got.volatility, c.expected.volatility);
    EXPECT_EQ(got.inflationVolatility, c.expected.inflationVolatility);
    EXPECT_EQ(got.trials, c.expected.trials);
  }
}

// A percentile p sits at position p × (n - 1) of the sorted list, on a straight line between
// neighbours. For p10 of five values that is 0.4, giving 1 + 0.4 = 1.4; for p99 it is 3.96, giving
// 4.96.
TEST(Percentiles, InterpolateBetweenSortedValues) {
  std::vector<double> values{5, 1, 4, 2, 3};
  const Bands bands = bandsOf(values);
  EXPECT_DOUBLE_EQ(bands.p1, 1.04);
  EXPECT_DOUBLE_EQ(bands.p10, 1.4);
  EXPECT_DOUBLE_EQ(bands.p25, 2);
  EXPECT_DOUBLE_EQ(bands.p50, 3);
  EXPECT_DOUBLE_EQ(bands.p99, 4.96);
  std::vector<double> one{7};
  EXPECT_EQ(bandsOf(one).p99, 7);
  // From 0 to 24 each of the 24 bins is 1 wide. The value 24 would get index 24, one past the end,
  // and so joins 23 in bin 23.
  const std::vector<double> spread{0, 1, 2, 3, 23, 24};
  const MonthDistribution histogram = distributionOf(spread.data(), spread.data() + 6);
  EXPECT_EQ(histogram.bins[0], 1u);
  EXPECT_EQ(histogram.bins[1], 1u);
  EXPECT_EQ(histogram.bins[22], 0u);
  EXPECT_EQ(histogram.bins[23], 2u); // the largest value sits in the last bin
}

} // namespace
} // namespace quorrel::planning
