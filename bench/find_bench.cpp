// The ledger's search over a household of 100,000 transactions: building the search items once
// per household, and a search request as the person types (a new text each time, answered with
// the first page, the count and the total). The goal for a request is under 25 ms.
#include "client/core/clock.h"
#include "client/core/json.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/storage/device_storage.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/money_format.h"
#include "client/money/find/figures/find_results.h"
#include "client/money/find/find_page.h"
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
constexpr const char* kToday = "2025-12-15";

const operations::FinanceData& household() {
  static const operations::FinanceData data = operations::toFinanceData(
      std::make_shared<json::Document>(json::parse(bench::generateHouseholdText(kTransactions))),
      "local");
  return data;
}

void FindItemsBuild(benchmark::State& state) {
  const operations::FinanceData& data = household();
  const display::CurrencyConverter converter(display::householdMoneyOf(*data.document()));
  const display::MoneyFormat format("en-US");
  std::size_t count = 0;
  for (auto _ : state) {
    const auto items = find::buildFindItems({data, converter, format, kToday});
    count = items.size();
    benchmark::DoNotOptimize(count);
  }
  state.counters["items"] = static_cast<double>(count);
}

std::filesystem::path temporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorrel_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

struct PageSetup {
  std::filesystem::path directory = temporaryDirectory();
  storage::DeviceStorage storage{directory / "data"};
  operations::SharedHousehold shared;
  display::DisplayState display{storage.localStorage()};
  web::TemplateRenderer templates{assets::productAssets()};
  web::PageServices services{shared, display, templates};

  PageSetup() { shared.fill(household()); }
  ~PageSetup() {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

// What typing sends: each request a new text, as htmx asks for the results alone. The items are
// built by a first request before the timed ones, as the page keeps them per household.
void FindSearchRequest(benchmark::State& state) {
  const PinnedClock clock = *pinnedClockFromText("2025-12-15T09:00:00Z");
  const ScopedClock scoped(clock);
  PageSetup page;
  const web::PageHandler draw = find::findPageReader();
  const std::string route = "/find";
  const std::vector<std::string> texts = {"g",  "gr", "gro", "groc", "e",  "ea", "1",
                                          "12", "a",  "an",  "s",    "st", "x"};
  web::Request first;
  draw({first, route, page.services});
  std::size_t index = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    web::Request request;
    request.parameters = {{"q", texts[index++ % texts.size()]}};
    request.headers.emplace_back("HX-Request", "true");
    web::PageResult result = draw({request, route, page.services});
    bytes = result.answer ? result.answer->body.size() : 0;
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// A preset and a category with a text: the filters that read every item too.
void FindFilteredRequest(benchmark::State& state) {
  const PinnedClock clock = *pinnedClockFromText("2025-12-15T09:00:00Z");
  const ScopedClock scoped(clock);
  PageSetup page;
  const web::PageHandler draw = find::findPageReader();
  const std::string route = "/find";
  web::Request first;
  draw({first, route, page.services});
  for (auto _ : state) {
    web::Request request;
    request.parameters = {{"q", "e"}, {"preset", "1y"}, {"category", "groceries"}};
    request.headers.emplace_back("HX-Request", "true");
    web::PageResult result = draw({request, route, page.services});
    benchmark::DoNotOptimize(result.answer);
  }
}

} // namespace

BENCHMARK(FindItemsBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(FindSearchRequest)->Unit(benchmark::kMillisecond);
BENCHMARK(FindFilteredRequest)->Unit(benchmark::kMillisecond);
