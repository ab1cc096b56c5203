// Operations on a large household: one `transactions create` must cost the records it touches,
// not a pass over the whole household.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/dispatcher.h"
#include "client/core/operations/household_fingerprints.h"
#include "client/core/storage/device_storage.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdlib.h>
#include <string>

namespace {

using quorrel::json::Document;

constexpr std::size_t kTransactions = 100'000;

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

struct LargeHousehold {
  DataDirectory directory;
  quorrel::storage::DeviceStorage storage{directory.path()};
  quorrel::operations::Dispatcher dispatcher{storage};

  LargeHousehold() {
    storage.documents().saveDB(
        quorrel::json::parse(quorrel::bench::generateHouseholdText(kTransactions)));
  }
};

const Document& payment() {
  static const Document payload = quorrel::json::parse(
      R"({"op":"create","type":"payment","method":"card","date":"2026-12-01","amount":"12.34",)"
      R"("category":"groceries","payee":"Corner Shop","tags":["weekly"]})");
  return payload;
}

// The first operation after start describes the household once; every one after it is timed.
void OperationsCreateTransaction(benchmark::State& state) {
  LargeHousehold household;
  household.dispatcher.dispatch("transactions", payment());
  std::size_t written = 0;
  for (auto _ : state) {
    Document result = household.dispatcher.dispatch("transactions", payment());
    benchmark::DoNotOptimize(result);
    written += household.storage.documents().lastWrite().rowsWritten;
  }
  state.counters["rows_written"] =
      static_cast<double>(written) / static_cast<double>(state.iterations());
}

// An edit in place: no list changes length, so the store writes the one row without comparing
// the rest.
void OperationsUpdateTransaction(benchmark::State& state) {
  LargeHousehold household;
  const Document created = household.dispatcher.dispatch("transactions", payment());
  Document update;
  update.CopyFrom(payment(), update.GetAllocator());
  update["op"] = "update";
  quorrel::json::Value id(created["transaction"]["id"], update.GetAllocator());
  update.AddMember("id", id, update.GetAllocator());
  int round = 0;
  for (auto _ : state) {
    update["amount"] = static_cast<double>(++round % 100 + 1);
    Document result = household.dispatcher.dispatch("transactions", update);
    benchmark::DoNotOptimize(result);
  }
}

// The change wrapper's own share of an operation: an entry added and one removed on the large
// household, stamped and counted without the store.
void OperationsStampingOnly(benchmark::State& state) {
  Document document = quorrel::json::parse(quorrel::bench::generateHouseholdText(kTransactions));
  auto& allocator = document.GetAllocator();
  quorrel::operations::HouseholdFingerprints fingerprints;
  fingerprints.rebuild(document);
  quorrel::json::Value& transactions = document["transactions"];
  int round = 0;
  for (auto _ : state) {
    const std::string id = "bench-" + std::to_string(++round);
    quorrel::json::Value entry(quorrel::json::parse(R"({"type":"payment","amount":1})"), allocator);
    quorrel::json::setMember(entry, "id", id, allocator);
    quorrel::storage::TouchedRecords added;
    added.record("transactions", entry);
    transactions.PushBack(entry, allocator);
    benchmark::DoNotOptimize(fingerprints.update(document, added, "now", allocator));
    quorrel::storage::TouchedRecords removed;
    removed.recordWithIdentity("transactions", id);
    transactions.PopBack();
    benchmark::DoNotOptimize(fingerprints.update(document, removed, "now", allocator));
  }
}

// The first operation of a process, as `quorrel op` runs: the fingerprints are made then.
void OperationsFirstCreateTransaction(benchmark::State& state) {
  LargeHousehold household;
  for (auto _ : state) {
    quorrel::operations::Dispatcher fresh(household.storage);
    Document result = fresh.dispatch("transactions", payment());
    benchmark::DoNotOptimize(result);
  }
}

} // namespace

BENCHMARK(OperationsCreateTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(OperationsUpdateTransaction)->Unit(benchmark::kMillisecond);
BENCHMARK(OperationsStampingOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(OperationsFirstCreateTransaction)->Unit(benchmark::kMillisecond)->Iterations(5);
