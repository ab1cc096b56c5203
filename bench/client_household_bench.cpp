// The running client on a large household: opening it cold, one entry posted through the
// mutations (dispatcher, change wrapper, store, household refill), and the largest batch.
#include "client/core/json.h"
#include "client/core/operations/dispatcher.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/mutation_hooks.h"
#include "client/core/operations/mutations.h"
#include "client/core/operations/person_settings.h"
#include "client/core/operations/shared_household.h"
#include "client/core/storage/device_storage.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace {

using quorrel::json::Document;
using quorrel::operations::Dispatcher;
using quorrel::operations::Mutations;
using quorrel::operations::SharedHousehold;
using quorrel::storage::DeviceStorage;

constexpr std::size_t kTransactions = 100'000;
constexpr std::size_t kBatchEntries = 25'000;

class DataDirectory {
public:
  DataDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorrel_bench_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~DataDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

const Document& generatedHousehold() {
  static const Document document =
      quorrel::json::parse(quorrel::bench::generateHouseholdText(kTransactions));
  return document;
}

// A data directory holding the generated household, written once per benchmark in the migrated
// form the client stores after its first change.
std::unique_ptr<DataDirectory> storedHousehold() {
  auto directory = std::make_unique<DataDirectory>();
  DeviceStorage storage(directory->path());
  storage.documents().saveDB(generatedHousehold());
  storage.documents().mutateDB([](Document&, quorrel::storage::TouchedRecords&) {});
  return directory;
}

// The client as the window runs it: one storage, dispatcher and shared household.
struct RunningClient {
  explicit RunningClient(const std::filesystem::path& directory) : storage(directory) {
    household.fill(quorrel::operations::toFinanceData(storage.documents().loadLive(),
                                                      quorrel::operations::currentUserKey()));
  }
  DeviceStorage storage;
  Dispatcher dispatcher{storage};
  SharedHousehold household;
  quorrel::operations::NoActivityLog activity;
  quorrel::operations::NoSync sync;
  Mutations mutations{dispatcher, storage.documents(), household, activity, sync};
};

const Document& payment() {
  static const Document payload = quorrel::json::parse(
      R"({"op":"create","type":"payment","method":"card","date":"2026-12-01","amount":"12.34",)"
      R"("category":"groceries","payee":"Corner Shop","tags":["weekly"]})");
  return payload;
}

Document batchOf(std::size_t count) {
  Document payload = quorrel::json::parse(R"({"op":"createBatch","drafts":[]})");
  auto& allocator = payload.GetAllocator();
  for (std::size_t index = 0; index < count; ++index) {
    quorrel::json::Value draft(payment(), allocator);
    draft.RemoveMember("op");
    draft["amount"].SetString(std::to_string(index % 500 + 1).c_str(), allocator);
    payload["drafts"].PushBack(draft, allocator);
  }
  return payload;
}

// What a process does before its first page: open the storage (which reads the household back
// whole) and fill the household the views read. The change wrapper's fingerprints are learnt
// from what each change marks, so nothing more is done up front.
void ClientColdOpen(benchmark::State& state) {
  const auto directory = storedHousehold();
  for (auto _ : state) {
    DeviceStorage storage(directory->path());
    auto data = quorrel::operations::toFinanceData(storage.documents().loadLive(),
                                                   quorrel::operations::currentUserKey());
    benchmark::DoNotOptimize(data);
  }
}

// `quorrel op transactions …`: a process opens the household, runs one operation and ends.
void ClientColdOperation(benchmark::State& state) {
  const auto directory = storedHousehold();
  for (auto _ : state) {
    DeviceStorage storage(directory->path());
    Dispatcher dispatcher(storage);
    Document result = dispatcher.dispatch("transactions", payment());
    benchmark::DoNotOptimize(result);
  }
}

// One entry posted in the running client; the first post (which describes the household) is
// not timed.
void ClientCreateTransaction(benchmark::State& state) {
  const auto directory = storedHousehold();
  RunningClient client(directory->path());
  if (!client.mutations.postMutation("/api/transactions", payment()).ok)
    throw std::runtime_error("the first post failed");
  for (auto _ : state) {
    auto outcome = client.mutations.postMutation("/api/transactions", payment());
    if (!outcome.ok) state.SkipWithError(outcome.error.message.c_str());
    benchmark::DoNotOptimize(outcome);
  }
}

// The largest batch one operation takes, posted into the large household.
void ClientCreateBatch(benchmark::State& state) {
  const auto directory = storedHousehold();
  const Document batch = batchOf(kBatchEntries);
  RunningClient client(directory->path());
  if (!client.mutations.postMutation("/api/transactions", payment()).ok)
    throw std::runtime_error("the first post failed");
  for (auto _ : state) {
    auto outcome = client.mutations.postMutation("/api/transactions", batch);
    if (!outcome.ok) state.SkipWithError(outcome.error.message.c_str());
    benchmark::DoNotOptimize(outcome);
  }
}

} // namespace

BENCHMARK(ClientColdOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(ClientColdOperation)->Unit(benchmark::kMillisecond);
BENCHMARK(ClientCreateTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(ClientCreateBatch)->Unit(benchmark::kMillisecond)->Iterations(3);
