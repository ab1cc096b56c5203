// The whole dashboard page (figures, recaps, charts and template) for a household of 100,000
// transactions: the goal is under 30 ms per render.
#include "client/core/clock.h"
#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/storage/device_storage.h"
#include "client/home/dashboard/dashboard_page.h"
#include "client/web/product_assets.h"
#include "client/web/template_renderer.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>

namespace {

using namespace quorrel;

// Times a full render of the dashboard page against a household held in memory. DashboardSetup
// creates a temporary directory, opens device storage in it, fills the shared household and
// bundles the services that the page reads. The benchmark pins the clock before this setup, then
// renders the same request repeatedly, so only the render is timed.
constexpr std::size_t kTransactions = 100'000;

std::filesystem::path temporaryDirectory() {
  // mkdtemp replaces the X's in place, so the pattern must be a writable string; afterwards it
  // holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "quorrel_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Device storage only holds the display preferences here; the household is filled directly.
struct DashboardSetup {
  // Declaration order matters from here on: storage opens inside directory, display takes its
  // local storage, and services is built from household, display and templates.
  std::filesystem::path directory = temporaryDirectory();
  storage::DeviceStorage storage{directory / "data"};
  operations::SharedHousehold household;
  display::DisplayState display{storage.localStorage()};
  web::TemplateRenderer templates{assets::productAssets()};
  web::PageServices services{household, display, templates};

  DashboardSetup() {
    household.fill(operations::toFinanceData(
        std::make_shared<json::Document>(json::parse(bench::generateHouseholdText(kTransactions))),
        "local"));
  }
  ~DashboardSetup() {
    // With an error code, a failed removal is reported here instead of thrown, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

// The generated entries run to the end of 2025.
void DashboardPageRender(benchmark::State& state) {
  // Pinned to a day within the generated entries, so the page has a current month with data
  // whatever the real date is.
  const PinnedClock clock = *pinnedClockFromText("2025-12-15T09:00:00Z");
  const ScopedClock scoped(clock);
  DashboardSetup setup;
  dashboard::DashboardPage page;
  web::Request request;
  const std::string route = "/";
  const web::PageRequest pageRequest{request, route, setup.services};
  for (auto _ : state) {
    web::PageResult result = page.render(pageRequest);
    // Using the markup's data keeps the compiler from dropping the render as unused work.
    benchmark::DoNotOptimize(result.content.markup().data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTransactions));
}

} // namespace

BENCHMARK(DashboardPageRender)->Unit(benchmark::kMillisecond);
