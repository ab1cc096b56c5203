// The analysis page's heavier views on a household of 100,000 transactions, each under 30 ms:
// the cash-flow diagram over 12 months (by category and through groups), the trends in each
// net-worth view, a category's detail over 12 months and a month still to come.
#include "client/core/clock.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/storage/device_storage.h"
#include "client/money/budgets/analysis_page.h"
#include "client/web/product_assets.h"
#include "client/web/template_renderer.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace quorrel;

// Times the analysis page for six fixed queries against one household. Each query is a list of
// address parameters, and the benchmark's argument selects one and copies it into a request before
// timing starts. The household, display state and templates are built once and shared by all the
// queries, so a run measures only the drawing of the page.
constexpr std::size_t kTransactions = 100'000;

std::filesystem::path temporaryDirectory() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "quorrel_analysis_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Declaration order matters here: the storage opens inside the directory, and the services are
// built last from the household, display and templates.
struct PageSetup {
  std::filesystem::path directory = temporaryDirectory();
  storage::DeviceStorage storage{directory / "data"};
  operations::SharedHousehold household;
  display::DisplayState display{storage.localStorage()};
  web::TemplateRenderer templates{assets::productAssets()};
  web::PageServices services{household, display, templates};
  PageSetup() {
    household.fill(operations::toFinanceData(
        std::make_shared<json::Document>(json::parse(bench::generateHouseholdText(kTransactions))),
        "local"));
  }
  ~PageSetup() {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

using Query = std::vector<std::pair<std::string, std::string>>;

// The position in this list is the benchmark's argument, so inserting a query renumbers those
// after it. The last one is a future month only because the clock is pinned to December 2025.
const Query kQueries[] = {
    {{"tab", "flow"}, {"window", "12"}},
    {{"tab", "flow"}, {"window", "12"}, {"by", "group"}},
    {{"tab", "trends"}, {"view", "liquid"}},
    {{"tab", "trends"}, {"view", "liabilities"}},
    {{"category", "groceries"}, {"trend", "12"}},
    {{"month", "2026-01"}},
};

// `range(0)` picks the query above.
void AnalysisView(benchmark::State& state) {
  const PinnedClock clock = *pinnedClockFromText("2025-12-15T09:00:00Z");
  const ScopedClock scoped(clock);
  // The benchmark library may call this function several times per query while it settles on an
  // iteration count. Being static, the setup parses the 100,000 transactions only on the first
  // call, and its directory is removed when the process exits.
  static PageSetup setup;
  web::Request request;
  for (const auto& [name, value] : kQueries[state.range(0)])
    request.parameters.emplace_back(name, value);
  const web::PageRequest pageRequest{request, "/analysis", setup.services};
  for (auto _ : state) {
    web::Html html = budgets::analysisPage(pageRequest).content;
    benchmark::DoNotOptimize(html.markup().data());
  }
}

} // namespace

// Both ends are included, giving arguments 0 to 5 for the six queries. The array is indexed
// without a check, so the range and the list must change together.
BENCHMARK(AnalysisView)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
