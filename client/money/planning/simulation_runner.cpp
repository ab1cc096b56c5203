// The simulation's worker thread, its progress and its cancellation.
#include "client/money/planning/simulation_runner.h"

#include "client/money/planning/figures/household_plan.h"

namespace quorrel::planning {

// Runs one simulation at a time on a worker thread while callers poll it through request. The job
// stores what the run needs and shares atomics with the worker for its progress, its cancellation
// and the last time somebody asked. A finished result moves into the kept slot at the next request
// for its key, not when the worker ends. The mutex guards the job pointer and is released before a
// worker is joined.
struct SimulationRunner::Job {
  std::string key;
  PlanningInputs inputs;
  std::string line;
  SimulationOptions options;
  std::atomic<double> progress{0};
  std::atomic<bool> cancelled{false};
  std::atomic<bool> done{false};
  std::atomic<std::int64_t> watchedAt{0};
  std::shared_ptr<const SimulationResult> result;
  std::thread worker;
};

namespace {

std::int64_t nowTicks() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

} // namespace

SimulationRunner::SimulationRunner(int threads) : threads_(threads) {}

SimulationRunner::~SimulationRunner() {
  cancel();
}

void SimulationRunner::cancel() {
  std::shared_ptr<Job> job;
  {
    std::lock_guard lock(mutex_);
    // Taking the job out under the lock lets the join below run without holding it.
    job = std::move(job_);
  }
  if (!job) return;
  job->cancelled = true;
  if (job->worker.joinable()) job->worker.join();
}

SimulationState SimulationRunner::request(const std::string& key, const PlanningInputs& inputs,
                                          const std::string& line,
                                          const SimulationOptions& options) {
  {
    std::lock_guard lock(mutex_);
    if (kept_ && keptKey_ == key) return {false, 1, kept_};
    if (job_ && job_->key == key) {
      if (!job_->done) {
        job_->watchedAt = nowTicks();
        return {true, job_->progress.load(), nullptr};
      }
      if (job_->result && !job_->result->cancelled) {
        keptKey_ = key;
        kept_ = job_->result;
      }
    }
  }
  // This joins a finished worker too, because a std::thread must be joined before it is destroyed.
  cancel();
  if (kept_ && keptKey_ == key) return {false, 1, kept_};

  auto job = std::make_shared<Job>();
  job->key = key;
  job->inputs = inputs;
  job->line = line;
  job->options = options;
  job->watchedAt = nowTicks();
  // A raw pointer is enough here: cancel() holds the job until the worker has been joined.
  Job* running = job.get();
  const int threads = threads_;
  job->worker = std::thread([running, threads] {
    const Scenario* scenario =
        running->line == "baseline" ? nullptr : scenarioById(running->inputs, running->line);
    const ProjectionInput input =
        scenario ? scenarioInput(running->inputs, *scenario) : baselineInput(running->inputs);
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(kUnwatched).count();
    auto result = std::make_shared<SimulationResult>(simulate(
        input, running->options,
        [running, limit](double share) {
          running->progress = share;
          // With the limit at 4000 ms, a run last watched at 10000 gets false from its first
          // progress call at 14000 or later.
          return !running->cancelled && nowTicks() - running->watchedAt.load() < limit;
        },
        threads));
    running->result = std::move(result);
    // Set after the result, so a request that sees done can read the result the worker stored.
    running->done = true;
  });
  std::lock_guard lock(mutex_);
  job_ = std::move(job);
  return {true, 0, nullptr};
}

} // namespace quorrel::planning
