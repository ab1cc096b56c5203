// The risk view's figures: many seeded random trials of the projection, with returns and
// inflation drawn each month and the risk events struck at random months, summed up per month as
// percentile bands and a histogram, and the share of trials that end at or above the target.
#pragma once

#include "client/money/planning/figures/projection.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorrel::planning {

inline constexpr int kMaxTrials = 100000;
inline constexpr int kDefaultTrials = 1000;
inline constexpr int kHistogramBins = 24;
// The events' and inflation's generators are seeded with the seed XOR these.
inline constexpr std::uint32_t kInflationSeedMix = 0x9E3779B9u;
inline constexpr std::uint32_t kEventSeedMix = 0xB4A7D469u;

struct SimulationOptions {
  double volatility = 0;          // annual, 0 … 1
  double inflationVolatility = 0; // annual, 0 … 1
  int trials = kDefaultTrials;    // 1 … 100,000
  std::uint32_t seed = 1;
};

// Out-of-range options brought into range; trials that are not a number take the default.
SimulationOptions clampedOptions(double volatility, double inflationVolatility, double trials,
                                 std::uint32_t seed);

struct Bands {
  double p1 = 0, p10 = 0, p25 = 0, p50 = 0, p75 = 0, p90 = 0, p99 = 0;
};

// The trials' nets in one month: 24 equal bins from the smallest to the largest (all in the
// first when they are equal).
struct MonthDistribution {
  double low = 0;
  double high = 0;
  std::array<std::uint32_t, kHistogramBins> bins{};
};

struct SimulationResult {
  std::vector<std::string> months; // 0 … H
  std::vector<Bands> bands;
  std::vector<MonthDistribution> distributions;
  double successShare = 0;
  double target = 0;
  SimulationOptions options;
  bool cancelled = false; // stopped before the end: the figures are incomplete
};

// Told the share of the work done (0 … 1) between stretches of months; answering false stops the
// run.
using SimulationProgress = std::function<bool(double done)>;

// Advances all trials together month by month, holding a few months of nets at a time, on
// `threads` threads (at least 1). Each trial draws its returns and inflation from positions of
// the generators computed directly, so the figures equal those of simulateTrialByTrial.
SimulationResult simulate(const ProjectionInput& input, const SimulationOptions& options,
                          const SimulationProgress& progress = {}, int threads = 1);

// The plain order: one trial after another, each drawing in turn from the three generators, every
// net kept. For checks and small runs.
SimulationResult simulateTrialByTrial(const ProjectionInput& input,
                                      const SimulationOptions& options);

// The percentiles of values, by linear interpolation between the sorted values; `values` is
// reordered.
Bands bandsOf(std::vector<double>& values);
Bands bandsOf(double* begin, double* end);
MonthDistribution distributionOf(const double* begin, const double* end);

} // namespace quorrel::planning
