// The calendar for a household of 100,000 transactions: the month page as the client draws it
// again, and a month's grid alone (from the date index the page keeps per household version).
#include "client/core/clock.h"
#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/storage/device_storage.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/calendar/calendar_page.h"
#include "client/money/calendar/figures/month_grid.h"
#include "client/web/product_assets.h"
#include "client/web/template_renderer.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>

namespace {

using namespace quorrel;

constexpr std::size_t kTransactions = 100'000;
constexpr const char* kMonth = "2025-11";

struct CalendarSetup {
  operations::FinanceData data = operations::toFinanceData(
      std::make_shared<json::Document>(json::parse(bench::generateHouseholdText(kTransactions))),
      "local");
  display::CurrencyConverter converter{display::householdMoneyOf(*data.document())};
  calendar::DateIndex index{data};
};

CalendarSetup& setup() {
  static CalendarSetup shared;
  return shared;
}

void CalendarMonthGrid(benchmark::State& state) {
  const CalendarSetup& household = setup();
  std::size_t entries = 0;
  for (auto _ : state) {
    const calendar::MonthGrid grid = calendar::monthGrid(
        household.data, household.index, household.converter, kMonth, "2025-12-15", {});
    entries = 0;
    for (const calendar::CalendarDay& day : grid.days)
      entries += day.events.size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
}

std::filesystem::path temporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorrel_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// The month page drawn again for the same household with the address's `parameters`; what it
// keeps per household version (converter, date index, filter choices) is built by a first draw
// before the timed ones.
void drawCalendarPage(benchmark::State& state, const web::Parameters& parameters) {
  const PinnedClock clock = *pinnedClockFromText("2025-12-15T09:00:00Z");
  const ScopedClock scoped(clock);
  const std::filesystem::path directory = temporaryDirectory();
  {
    storage::DeviceStorage storage{directory / "data"};
    operations::SharedHousehold household;
    display::DisplayState display{storage.localStorage()};
    web::TemplateRenderer templates{assets::productAssets()};
    web::PageServices services{household, display, templates};
    household.fill(setup().data);
    const web::PageHandler draw = calendar::calendarPageReader();
    web::Request request;
    request.parameters = parameters;
    const std::string route = "/calendar";
    const web::PageRequest pageRequest{request, route, services};
    draw(pageRequest);
    for (auto _ : state) {
      web::PageResult result = draw(pageRequest);
      benchmark::DoNotOptimize(result.content.markup().data());
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

void CalendarPageRender(benchmark::State& state) {
  drawCalendarPage(state, {{"month", kMonth}});
}

// The heat map with the scheduled panel beside it.
void CalendarHeatMapWithPanel(benchmark::State& state) {
  drawCalendarPage(state, {{"month", kMonth}, {"view", "heatmap"}, {"rail", "1"}});
}

// The month as a list by day: every entry of the month drawn.
void CalendarAgenda(benchmark::State& state) {
  drawCalendarPage(state, {{"month", kMonth}, {"view", "agenda"}});
}

} // namespace

BENCHMARK(CalendarMonthGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(CalendarPageRender)->Unit(benchmark::kMillisecond);
BENCHMARK(CalendarHeatMapWithPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(CalendarAgenda)->Unit(benchmark::kMillisecond);
