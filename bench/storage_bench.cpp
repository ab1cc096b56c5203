// Device storage with a large household: the first save, loads, and a one-record operation.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/storage/device_storage.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

namespace {

using quorrel::storage::DeviceStorage;
using quorrel::storage::TouchedRecords;

constexpr std::size_t kTransactions = 100'000;

const quorrel::json::Document& household() {
  static const quorrel::json::Document document =
      quorrel::json::parse(quorrel::bench::generateHouseholdText(kTransactions));
  return document;
}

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

void StorageFirstSave(benchmark::State& state) {
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto directory = std::make_unique<DataDirectory>();
    auto storage = std::make_unique<DeviceStorage>(directory->path());
    state.ResumeTiming();
    storage->documents().saveDB(household());
    state.PauseTiming();
    rows = storage->documents().lastWrite().rowsWritten;
    storage.reset();
    directory.reset();
    state.ResumeTiming();
  }
  state.counters["rows_written"] = static_cast<double>(rows);
}

// Opening the database and reading the household back from its rows, migrated.
void StorageLoadCold(benchmark::State& state) {
  DataDirectory directory;
  DeviceStorage(directory.path()).documents().saveDB(household());
  for (auto _ : state) {
    DeviceStorage storage(directory.path());
    quorrel::json::Document document = storage.documents().loadDB();
    benchmark::DoNotOptimize(document);
  }
}

// SQLite's own check of every page of the household file, for comparison with the check that
// opening makes (every row read back).
void StorageQuickCheck(benchmark::State& state) {
  DataDirectory directory;
  DeviceStorage(directory.path()).documents().saveDB(household());
  for (auto _ : state) {
    quorrel::storage::SqliteConnection connection(directory.path() /
                                                  DeviceStorage::kDatabaseFileName);
    benchmark::DoNotOptimize(connection.queryText("PRAGMA quick_check"));
  }
}

// A load on an open store that nothing else changed: a copy of what it holds.
void StorageLoadWarm(benchmark::State& state) {
  DataDirectory directory;
  DeviceStorage storage(directory.path());
  storage.documents().saveDB(household());
  for (auto _ : state) {
    quorrel::json::Document document = storage.documents().loadDB();
    benchmark::DoNotOptimize(document);
  }
}

// The shared read-only form: no copy at all.
void StorageLoadShared(benchmark::State& state) {
  DataDirectory directory;
  DeviceStorage storage(directory.path());
  storage.documents().saveDB(household());
  for (auto _ : state)
    benchmark::DoNotOptimize(storage.documents().loadShared());
}

// An operation that edits one transaction: one row is written, in one committed transaction.
void StorageMutateOneTransaction(benchmark::State& state) {
  DataDirectory directory;
  DeviceStorage storage(directory.path());
  storage.documents().saveDB(household());
  storage.documents().mutateDB([](quorrel::json::Document&, TouchedRecords&) {});
  std::size_t written = 0;
  std::size_t deleted = 0;
  int round = 0;
  for (auto _ : state) {
    const std::string note = "edit " + std::to_string(++round);
    storage.documents().mutateDB([&](quorrel::json::Document& document, TouchedRecords& touched) {
      quorrel::json::Value& record = document["transactions"][54'321];
      quorrel::json::setMember(record, "note", note, document.GetAllocator());
      touched.record("transactions", record);
    });
    written += storage.documents().lastWrite().rowsWritten;
    deleted += storage.documents().lastWrite().rowsDeleted;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["rows_written"] = static_cast<double>(written) / iterations;
  state.counters["rows_deleted"] = static_cast<double>(deleted) / iterations;
}

} // namespace

BENCHMARK(StorageFirstSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(StorageLoadCold)->Unit(benchmark::kMillisecond);
BENCHMARK(StorageQuickCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(StorageLoadWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(StorageLoadShared)->Unit(benchmark::kMicrosecond);
BENCHMARK(StorageMutateOneTransaction)->Unit(benchmark::kMillisecond);
