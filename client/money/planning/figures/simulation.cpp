// Seeded trials of the projection, advanced month by month across all trials at once.
#include "client/money/planning/figures/simulation.h"

#include "client/money/planning/figures/mulberry32.h"
#include "client/money/planning/figures/risk_schedule.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace quorrel::planning {

namespace {

// Months held at once: enough to share the work out, few enough to stay small at 100,000 trials.
constexpr int kStretchMonths = 12;

struct Rates {
  double growth = 0;
  double growthSpread = 0;
  double inflation = 0;
  double inflationSpread = 0;
};

// Spread grows with the square root of time, so a yearly volatility is divided by √12 rather than
// 12: 0.15 a year becomes about 0.0433 a month.
Rates ratesOf(const ProjectionBasis& basis, const SimulationOptions& options) {
  return {basis.growth, options.volatility / std::sqrt(12.0), basis.inflation,
          options.inflationVolatility / std::sqrt(12.0)};
}

// Every trial's drawn events, sorted by month (drawn order kept within a month). The events'
// generator runs through the trials in turn, since how much each trial draws depends on what it
// drew.
struct TrialEvents {
  std::vector<EventHit> hits;
  std::vector<std::uint32_t> offsets; // trial k's hits are [offsets[k], offsets[k + 1])
};

TrialEvents drawTrialEvents(const ProjectionInput& input, int horizon, int trials,
                            std::uint32_t seed) {
  TrialEvents drawn;
  drawn.offsets.assign(static_cast<std::size_t>(trials) + 1, 0);
  // With no events the offsets stay all zero, which gives each trial an empty range of hits.
  if (input.events.empty()) return drawn;
  // A first pass counts the hits so they are held in one array of the exact size: at 100,000
  // trials a growing array would briefly need twice the room.
  std::vector<EventHit> scratch;
  std::size_t total = 0;
  Mulberry32 counter(seed ^ kEventSeedMix);
  for (int trial = 0; trial < trials; ++trial) {
    scratch.clear();
    drawEvents(input.events, horizon, input.recurringIncome, counter, scratch);
    total += scratch.size();
  }
  drawn.hits.reserve(total);
  // Restarting from the counter's seed repeats the first pass draw for draw, which is what makes
  // the reserved size exact.
  Mulberry32 generator(seed ^ kEventSeedMix);
  for (int trial = 0; trial < trials; ++trial) {
    const std::size_t first = drawn.hits.size();
    drawEvents(input.events, horizon, input.recurringIncome, generator, drawn.hits);
    // Only the hits just appended are sorted, since earlier trials are already in place. advance
    // reads hits with a cursor that moves forward only and would apply a hit late if months were
    // out of order.
    std::stable_sort(drawn.hits.begin() + static_cast<std::ptrdiff_t>(first), drawn.hits.end(),
                     [](const EventHit& a, const EventHit& b) { return a.month < b.month; });
    drawn.offsets[trial + 1] = static_cast<std::uint32_t>(drawn.hits.size());
  }
  return drawn;
}

// What one trial carries from month to month: its growing balance, its price index, the sum of
// recurring changes struck so far, and its next unread hit. The cursor indexes the array shared by
// all trials, so it must start at the trial's own offset.
struct TrialState {
  double growing = 0;
  double index = 1;
  double step = 0;
  std::uint32_t cursor = 0;
};

// One month of one trial; answers the month's net. `growthDraw` and `inflationDraw` are the
// month's normal draws.
inline double advance(const ProjectionBasis& basis, const Rates& rates, const TrialEvents& events,
                      std::uint32_t end, TrialState& state, int month, double growthDraw,
                      double inflationDraw) {
  double contribution = 0;
  double lump = 0;
  // Months must be advanced in ascending order because a hit is read once. Its step stays in the
  // state for all later months, while its contribution and lump last for this call only.
  while (state.cursor < end && events.hits[state.cursor].month <= month) {
    const EventHit& hit = events.hits[state.cursor++];
    state.step += hit.step;
    if (hit.month == month) {
      contribution += hit.contribution;
      lump += hit.lump;
    }
  }
  // A month can at most wipe out the balance. With a growth of 0.005, a spread of 0.2887 and a
  // draw of -4 the sum is about -1.15, which would flip the balance's sign without this floor.
  const double growth = std::max(-1.0, rates.growth + growthDraw * rates.growthSpread);
  // The order matches project: grow, contribute, take the net, then add the lump. With zero
  // spreads and no events a trial therefore follows the deterministic path.
  state.growing = state.growing * (1 + growth) + (basis.contribution + (contribution + state.step) +
                                                  basis.decisions.contribution[month]);
  const double net = state.growing + basis.fixedNet[month];
  state.growing += lump;
  // The floor keeps the index above zero, since the final net is divided by it.
  state.index *= std::max(1e-9, 1 + rates.inflation + inflationDraw * rates.inflationSpread);
  return net;
}

// Reads only the two ranks around the position, so the rest of the array need not be sorted. For 5
// values and a share of 0.10 the position is 0.4: the lowest value plus 40% of the step to the
// next. The count must not be zero, or count - 1 wraps around.
double interpolated(const double* sorted, std::size_t count, double share) {
  const double position = share * static_cast<double>(count - 1);
  const auto low = static_cast<std::size_t>(std::floor(position));
  const auto high = static_cast<std::size_t>(std::ceil(position));
  return sorted[low] + (sorted[high] - sorted[low]) * (position - static_cast<double>(low));
}

constexpr std::array<double, 7> kShares{0.01, 0.10, 0.25, 0.50, 0.75, 0.90, 0.99};

Bands bandsFromRanks(const std::array<double, 7>& values) {
  return {values[0], values[1], values[2], values[3], values[4], values[5], values[6]};
}

// Puts the values of the given ranks (ascending, all within [offset, offset + size)) in place,
// splitting the range at the middle rank so each part is searched only for its own ranks.
void placeRanks(double* begin, double* end, std::size_t offset, const std::size_t* ranks,
                std::size_t count) {
  if (count == 0 || begin >= end) return;
  const std::size_t middle = count / 2;
  // Ranks refer to the whole array, while begin stands at rank offset.
  double* at = begin + (ranks[middle] - offset);
  // Afterwards nothing on the left is larger and nothing on the right smaller, so both sides can
  // be searched on their own.
  std::nth_element(begin, at, end);
  placeRanks(begin, at, offset, ranks, middle);
  std::size_t next = middle + 1;
  // The same rank can appear more than once. A repeat passed to the right part would lie below
  // that part's offset, and the subtraction would wrap around.
  while (next < count && ranks[next] == ranks[middle])
    ++next;
  placeRanks(at + 1, end, ranks[middle] + 1, ranks + next, count - next);
}

} // namespace

SimulationOptions clampedOptions(double volatility, double inflationVolatility, double trials,
                                 std::uint32_t seed) {
  SimulationOptions options;
  // Clamping alone would let a NaN through, so values that are not finite become 0 first.
  options.volatility = std::isfinite(volatility) ? std::clamp(volatility, 0.0, 1.0) : 0;
  options.inflationVolatility =
      std::isfinite(inflationVolatility) ? std::clamp(inflationVolatility, 0.0, 1.0) : 0;
  // Rounding and clamping come before the cast, because converting a double outside int's range is
  // undefined.
  options.trials = std::isfinite(trials)
                       ? static_cast<int>(std::clamp(std::round(trials), 1.0, double(kMaxTrials)))
                       : kDefaultTrials;
  options.seed = seed;
  return options;
}

// Rearranges the caller's values, so afterwards a position no longer tells which trial a value
// came from.
Bands bandsOf(double* begin, double* end) {
  const auto count = static_cast<std::size_t>(end - begin);
  if (count == 0) return {};
  // Room for the rank below and the rank above each of the seven shares. With 5 values, 0.25 falls
  // exactly on rank 1, which is then listed twice.
  std::array<std::size_t, 14> ranks{};
  std::size_t used = 0;
  for (double share : kShares) {
    const double position = share * static_cast<double>(count - 1);
    ranks[used++] = static_cast<std::size_t>(std::floor(position));
    ranks[used++] = static_cast<std::size_t>(std::ceil(position));
  }
  // placeRanks splits the list at its middle and relies on ascending order.
  std::sort(ranks.begin(), ranks.begin() + used);
  placeRanks(begin, end, 0, ranks.data(), used);
  std::array<double, 7> values{};
  for (std::size_t index = 0; index < kShares.size(); ++index)
    values[index] = interpolated(begin, count, kShares[index]);
  return bandsFromRanks(values);
}

Bands bandsOf(std::vector<double>& values) {
  return bandsOf(values.data(), values.data() + values.size());
}

MonthDistribution distributionOf(const double* begin, const double* end) {
  MonthDistribution distribution;
  if (begin == end) return distribution;
  const auto [low, high] = std::minmax_element(begin, end);
  distribution.low = *low;
  distribution.high = *high;
  const double width = distribution.high - distribution.low;
  for (const double* value = begin; value != end; ++value) {
    int bin = 0;
    // Equal values all go into bin 0, which avoids dividing by a zero width. The highest value
    // works out at kHistogramBins, one past the end, and is pulled into the last bin.
    if (width > 0)
      bin = std::min(kHistogramBins - 1,
                     static_cast<int>((*value - distribution.low) / width * kHistogramBins));
    ++distribution.bins[static_cast<std::size_t>(bin)];
  }
  return distribution;
}

// Works in stretches of months: threads first split the trials to fill nets, then split the months
// to summarise them. Events are drawn beforehand on the calling thread and the other draws are
// found by position, so the thread count does not change the result. When cancelled, later months
// keep default bands and successShare is not computed.
SimulationResult simulate(const ProjectionInput& input, const SimulationOptions& options,
                          const SimulationProgress& progress, int threads) {
  const ProjectionBasis basis = projectionBasis(input);
  const Rates rates = ratesOf(basis, options);
  const int horizon = basis.horizon;
  const int trials = std::clamp(options.trials, 1, kMaxTrials);
  const auto count = static_cast<std::size_t>(trials);
  // A small run is over before extra threads would have started.
  threads = std::clamp(std::min(threads, trials / 5000 + 1), 1, 16);

  SimulationResult result;
  result.options = options;
  result.options.trials = trials;
  result.months = basis.months;
  result.target = input.assumptions.targetAmount.value_or(0);
  result.bands.assign(horizon + 1, Bands{});
  result.distributions.assign(horizon + 1, MonthDistribution{});
  {
    std::vector<double> start(count, basis.startNet);
    result.distributions[0] = distributionOf(start.data(), start.data() + count);
    result.bands[0] = bandsOf(start);
  }

  const TrialEvents events = drawTrialEvents(input, horizon, trials, options.seed);
  std::vector<TrialState> states(count, TrialState{basis.startGrowing, 1, 0, 0});
  for (std::size_t trial = 0; trial < count; ++trial)
    states[trial].cursor = events.offsets[trial];
  // A draw times a zero spread changes nothing, so it is skipped. This shifts no other draw,
  // because each one is located by its position.
  const bool drawGrowth = rates.growthSpread != 0;
  const bool drawInflation = rates.inflationSpread != 0;
  // Each trial takes two uniform draws a month from each of those generators.
  const std::uint64_t perTrial = 2 * static_cast<std::uint64_t>(horizon);
  const std::uint32_t inflationSeed = options.seed ^ kInflationSeedMix;

  // One row per month of the stretch, one column per trial, reused by each stretch. Keeping a
  // month's values side by side lets them be summarised in place.
  std::vector<double> nets(count * kStretchMonths);
  std::vector<double> finalReal(count);
  // Part 0 runs on the calling thread, and all workers are joined before this returns. The second
  // phase therefore never reads nets that are still being written, and the references captured by
  // the work stay valid.
  auto runShared = [&](auto&& work) {
    if (threads == 1) {
      work(0);
      return;
    }
    std::vector<std::thread> workers;
    for (int part = 1; part < threads; ++part)
      workers.emplace_back(work, part);
    work(0);
    for (std::thread& worker : workers)
      worker.join();
  };

  for (int first = 1; first <= horizon; first += kStretchMonths) {
    const int last = std::min(horizon, first + kStretchMonths - 1);
    const int span = last - first + 1;
    runShared([&](int part) {
      // Neighbouring parts share their bound, so no trial is missed or done twice: 10 trials on 3
      // threads split at 0, 3, 6 and 10. Each thread writes only its own trials' states and nets,
      // so no lock is needed.
      const std::size_t from = count * static_cast<std::size_t>(part) / threads;
      const std::size_t to = count * static_cast<std::size_t>(part + 1) / threads;
      for (std::size_t trial = from; trial < to; ++trial) {
        TrialState& state = states[trial];
        const std::uint32_t end = events.offsets[trial + 1];
        const std::uint64_t base = perTrial * trial;
        for (int month = first; month <= last; ++month) {
          // With a horizon of 120, trial 2 in month 3 starts at 240 × 2 + 2 × 2 = 484. If
          // normalDraw took another number of uniforms, perTrial and this step would have to
          // change with it.
          const std::uint64_t position = base + 2 * static_cast<std::uint64_t>(month - 1);
          double growthDraw = 0;
          double inflationDraw = 0;
          if (drawGrowth) {
            Mulberry32 generator = Mulberry32::at(options.seed, position);
            growthDraw = normalDraw(generator);
          }
          if (drawInflation) {
            Mulberry32 generator = Mulberry32::at(inflationSeed, position);
            inflationDraw = normalDraw(generator);
          }
          const double net =
              advance(basis, rates, events, end, state, month, growthDraw, inflationDraw);
          nets[static_cast<std::size_t>(month - first) * count + trial] = net;
          // advance has already moved the index through this month, so the net is deflated by the
          // full horizon.
          if (month == horizon) finalReal[trial] = net / state.index;
        }
      }
    });
    runShared([&](int part) {
      // Months are dealt out in turn, so each is summarised by one thread. Parts at or beyond span
      // have nothing to do.
      for (int offset = part; offset < span; offset += threads) {
        double* begin = nets.data() + static_cast<std::size_t>(offset) * count;
        result.distributions[first + offset] = distributionOf(begin, begin + count);
        result.bands[first + offset] = bandsOf(begin, begin + count);
      }
    });
    // Called between stretches on the calling thread, so a cancel takes effect only after a full
    // stretch. With a horizon of 120 the first value is 0.1.
    if (progress && !progress(static_cast<double>(last) / horizon)) {
      result.cancelled = true;
      return result;
    }
  }
  std::size_t successes = 0;
  // The comparison is in today's money. Without a target the bar is 0, so a trial succeeds if it
  // does not end below zero.
  for (std::size_t trial = 0; trial < count; ++trial)
    if (finalReal[trial] >= result.target) ++successes;
  result.successShare = static_cast<double>(successes) / static_cast<double>(count);
  return result;
}

// The sequential counterpart of simulate: whole trials one after another, generators that simply
// run on, and full sorting for the bands. It shares advance with simulate but holds each month of
// each trial in memory, and it has no progress or cancelling.
SimulationResult simulateTrialByTrial(const ProjectionInput& input,
                                      const SimulationOptions& options) {
  const ProjectionBasis basis = projectionBasis(input);
  const Rates rates = ratesOf(basis, options);
  const int horizon = basis.horizon;
  const int trials = std::clamp(options.trials, 1, kMaxTrials);
  const auto count = static_cast<std::size_t>(trials);

  SimulationResult result;
  result.options = options;
  result.options.trials = trials;
  result.months = basis.months;
  result.target = input.assumptions.targetAmount.value_or(0);

  std::vector<std::vector<double>> nets(horizon + 1, std::vector<double>(count));
  Mulberry32 returns(options.seed);
  Mulberry32 inflation(options.seed ^ kInflationSeedMix);
  Mulberry32 eventGenerator(options.seed ^ kEventSeedMix);
  std::size_t successes = 0;
  TrialEvents events;
  for (std::size_t trial = 0; trial < count; ++trial) {
    events.hits.clear();
    if (!input.events.empty())
      drawEvents(input.events, horizon, input.recurringIncome, eventGenerator, events.hits);
    // Here events holds the current trial alone, so the cursor starts at 0 and the end is simply
    // the number of hits.
    std::stable_sort(events.hits.begin(), events.hits.end(),
                     [](const EventHit& a, const EventHit& b) { return a.month < b.month; });
    const auto end = static_cast<std::uint32_t>(events.hits.size());
    TrialState state{basis.startGrowing, 1, 0, 0};
    nets[0][trial] = basis.startNet;
    for (int month = 1; month <= horizon; ++month) {
      // Both draws are taken even when a spread is zero, so each generator moves by one normal
      // draw a month, in step with the positions simulate computes.
      const double growthDraw = normalDraw(returns);
      const double inflationDraw = normalDraw(inflation);
      nets[month][trial] =
          advance(basis, rates, events, end, state, month, growthDraw, inflationDraw);
    }
    if (nets[horizon][trial] / state.index >= result.target) ++successes;
  }
  for (int month = 0; month <= horizon; ++month) {
    std::vector<double>& values = nets[month];
    result.distributions.push_back(distributionOf(values.data(), values.data() + count));
    // Sorting comes after distributionOf, which does not depend on order, and puts each rank that
    // interpolated may read in place.
    std::sort(values.begin(), values.end());
    std::array<double, 7> sorted{};
    for (std::size_t index = 0; index < kShares.size(); ++index)
      sorted[index] = interpolated(values.data(), count, kShares[index]);
    result.bands.push_back(bandsFromRanks(sorted));
  }
  result.successShare = static_cast<double>(successes) / static_cast<double>(count);
  return result;
}

} // namespace quorrel::planning
