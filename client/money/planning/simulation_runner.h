// Runs the risk view's simulation off the client thread: one run at a time on worker threads,
// its progress readable while it runs, the finished figures kept for the next visit. A run is
// cancelled when another one is asked for (an input changed) or when nobody has looked at it for
// a few seconds (the person left the view).
#pragma once

#include "client/money/planning/figures/scenario_comparison.h"
#include "client/money/planning/figures/simulation.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace quorrel::planning {

struct SimulationState {
  bool running = false;
  double progress = 0;
  std::shared_ptr<const SimulationResult> result; // set once finished
};

class SimulationRunner {
public:
  // How long a run goes on without anybody asking about it.
  static constexpr std::chrono::seconds kUnwatched{4};

  explicit SimulationRunner(int threads = 2);
  ~SimulationRunner();
  SimulationRunner(const SimulationRunner&) = delete;
  SimulationRunner& operator=(const SimulationRunner&) = delete;

  // The run for `key`: its finished figures when they are kept, else its progress. A key that is
  // neither running nor kept starts a run (cancelling the one before) of the projection for
  // `line` ("baseline" or a scenario id) of `inputs`.
  SimulationState request(const std::string& key, const PlanningInputs& inputs,
                          const std::string& line, const SimulationOptions& options);
  // Stops the current run, if any.
  void cancel();

private:
  struct Job;
  void finish();
  const int threads_;
  std::mutex mutex_;
  std::shared_ptr<Job> job_;
  std::string keptKey_;
  std::shared_ptr<const SimulationResult> kept_;
};

} // namespace quorrel::planning
