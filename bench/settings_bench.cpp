// Settings and the feature finder at scale: a finder search should take under 1 ms; on a household
// of 100,000 transactions the transactions CSV under 300 ms; the JSON export file is measured
// here in process and, as a whole `quorrel export json`, against node in whole_process.sh.
#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/home/finder/finder_index.h"
#include "client/home/finder/finder_search.h"
#include "client/home/settings/data/household_export.h"
#include "client/home/settings/data/transactions_csv.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace quorrel;

constexpr std::size_t kTransactions = 100'000;

const operations::FinanceData& household() {
  static const operations::FinanceData shared =
      operations::toFinanceData(std::make_shared<const json::Document>(
                                    json::parse(bench::generateHouseholdText(kTransactions))),
                                "local");
  return shared;
}

const finder::FinderAccess& householdAccess() {
  static const finder::FinderAccess access{
      finder::kOfflineBuild, {"general", "money", "categories", "automation", "data", "help"}};
  return access;
}

void BM_FinderSearch(benchmark::State& state, std::string_view query) {
  for (auto _ : state) {
    finder::FinderResults results =
        finder::searchFeatures(finder::finderIndex(), query, householdAccess());
    benchmark::DoNotOptimize(results.entries.data());
  }
}
BENCHMARK_CAPTURE(BM_FinderSearch, budget, "budget")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FinderSearch, words, "update a budget")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FinderSearch, nothing_typed, "")->Unit(benchmark::kMicrosecond);

void BM_TransactionsCsv(benchmark::State& state) {
  const operations::FinanceData& data = household();
  for (auto _ : state) {
    std::string csv = household_data::transactionsCsv(data);
    benchmark::DoNotOptimize(csv.data());
  }
}
BENCHMARK(BM_TransactionsCsv)->Unit(benchmark::kMillisecond);

void BM_ExportJson(benchmark::State& state) {
  const operations::FinanceData& data = household();
  for (auto _ : state) {
    std::string text = household_data::exportJsonText(data, "2026-12-15T10:00:00.000Z");
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_ExportJson)->Unit(benchmark::kMillisecond);

} // namespace
