// Budgets' speed on a household of 100,000 transactions: a month's budget rows from the ledger
// kept for the data, and those rows placed into buckets and groups with the tab's summary (under
// 10 ms each), reading the ledger itself, the month's spending sums, and each tab of /analysis,
// the Budgets tab, a budget detail and the budget editor drawn whole (under 30 ms each).
#include "client/core/clock.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/storage/device_storage.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/household_currencies.h"
#include "client/money/budgets/analysis_page.h"
#include "client/money/budgets/budgets_tab.h"
#include "client/money/budgets/figures/budget_groups.h"
#include "client/money/budgets/figures/budget_rows.h"
#include "client/money/budgets/figures/budget_summary.h"
#include "client/money/budgets/figures/month_sums.h"
#include "client/web/product_assets.h"
#include "client/web/template_renderer.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>

namespace {

using namespace quorrel;

constexpr std::size_t kTransactions = 100'000;
constexpr const char* kToday = "2025-12-15";
constexpr const char* kMonth = "2025-12";

// The generated household with budgets on a few categories, one of them rolling over, two groups
// (one with a group budget), a tag budget and a flex bucket.
std::shared_ptr<const json::Document> householdWithBudgets() {
  auto document =
      std::make_shared<json::Document>(json::parse(bench::generateHouseholdText(kTransactions)));
  auto& allocator = document->GetAllocator();
  json::Value& settings = (*document)["settings"];
  json::Value budgets(rapidjson::kObjectType);
  json::setMember(budgets, "groceries", 600.0, allocator);
  json::setMember(budgets, "dining", 250.0, allocator);
  json::setMember(budgets, "transport", 0.0, allocator);
  json::setMember(settings, "budgets", std::move(budgets), allocator);
  json::Value rollover(rapidjson::kObjectType);
  json::setMemberBool(rollover, "dining", true, allocator);
  json::setMember(settings, "budgetRollover", std::move(rollover), allocator);
  json::Value extra = json::parse(
      R"({"categoryGroups":{"food":["groceries","dining"],"home":["utilities","rent","groceries"]},)"
      R"("groupLevelBudgets":{"home":2000},"tagBudgets":{"family":300},)"
      R"("categoryBuckets":{"Fun":["entertainment","shopping"]},"categoryBucketBudgets":{"Fun":400}})",
      allocator);
  for (auto& member : extra.GetObject())
    settings.AddMember(member.name, member.value, allocator);
  return document;
}

struct Fixture {
  operations::FinanceData data = operations::toFinanceData(householdWithBudgets(), "local");
  display::CurrencyConverter converter{display::householdMoneyOf(*data.document())};
  budgets::Ledger ledger{data, converter};
};

const Fixture& fixture() {
  static const Fixture instance;
  return instance;
}

void BudgetRowsOfMonth(benchmark::State& state) {
  const Fixture& f = fixture();
  const int month = *budgets::monthKeyNumber(kMonth);
  for (auto _ : state) {
    const budgets::Sums bills = budgets::billsByCategory(f.data, f.converter, kMonth, kToday);
    auto rows = budgets::budgetRows(f.ledger, f.data.settings(), bills, month);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BudgetRowsOfMonth)->Unit(benchmark::kMillisecond);

// What the Budgets tab asks beyond the rows: their places, group and tag totals, the summary.
void BudgetLayoutOfMonth(benchmark::State& state) {
  const Fixture& f = fixture();
  const int month = *budgets::monthKeyNumber(kMonth);
  const json::Value& settings = f.data.settings();
  const json::Value& groups = *json::objectMember(settings, "categoryGroups");
  for (auto _ : state) {
    const budgets::Sums bills = budgets::billsByCategory(f.data, f.converter, kMonth, kToday);
    const auto rows = budgets::budgetRows(f.ledger, settings, bills, month);
    const budgets::MonthSums sums = budgets::monthSums(f.ledger, month, groups, f.data.accounts());
    const budgets::BudgetLayout layout = budgets::layBudgetRows(
        rows, settings, budgets::spendByCategoryAndGroup(f.ledger, month, groups), sums.byTag);
    auto summary = budgets::budgetSummary(layout, f.ledger.spendInMonth(month),
                                          f.ledger.incomeInMonth(month), 0.5);
    benchmark::DoNotOptimize(summary);
  }
}
BENCHMARK(BudgetLayoutOfMonth)->Unit(benchmark::kMillisecond);

// Read once per change of the data, then kept.
void LedgerOfHousehold(benchmark::State& state) {
  const Fixture& f = fixture();
  for (auto _ : state) {
    budgets::Ledger ledger(f.data, f.converter);
    benchmark::DoNotOptimize(ledger);
  }
}
BENCHMARK(LedgerOfHousehold)->Unit(benchmark::kMillisecond);

void SpendingSumsAndExpectedCost(benchmark::State& state) {
  const Fixture& f = fixture();
  const int month = *budgets::monthKeyNumber(kMonth);
  static const json::Value noGroups(rapidjson::kObjectType);
  for (auto _ : state) {
    auto sums = budgets::monthSums(f.ledger, month, noGroups, f.data.accounts());
    const budgets::Sums bills = budgets::billsByCategory(f.data, f.converter, kMonth, kToday);
    auto cost = budgets::expectedCost(f.ledger, f.data.settings(), bills, month);
    benchmark::DoNotOptimize(sums);
    benchmark::DoNotOptimize(cost);
  }
}
BENCHMARK(SpendingSumsAndExpectedCost)->Unit(benchmark::kMillisecond);

std::filesystem::path temporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorrel_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Device storage only holds the display preferences here; the household is filled directly.
struct PageSetup {
  std::filesystem::path directory = temporaryDirectory();
  storage::DeviceStorage storage{directory / "data"};
  operations::SharedHousehold household;
  display::DisplayState display{storage.localStorage()};
  web::TemplateRenderer templates{assets::productAssets()};
  web::PageServices services{household, display, templates};
  PageSetup() { household.fill(operations::toFinanceData(householdWithBudgets(), "local")); }
  ~PageSetup() {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

// `range(0)`: 0 This month, 1 Income & Net, 2 Trends, 3 the Budgets tab, 4 the Budgets tab with
// a category's detail, 5 with a group's detail, 6 with the budget editor.
void AnalysisTabPage(benchmark::State& state) {
  const PinnedClock clock = *pinnedClockFromText("2025-12-15T09:00:00Z");
  const ScopedClock scoped(clock);
  PageSetup setup;
  web::Request request;
  static constexpr const char* kTabs[] = {"month", "flow", "trends"};
  const int which = static_cast<int>(state.range(0));
  if (which < 3) request.parameters.emplace_back("tab", kTabs[which]);
  if (which == 4) request.parameters.emplace_back("detail", "groceries");
  if (which == 5) {
    request.parameters.emplace_back("detail", "home");
    request.parameters.emplace_back("kind", "group");
  }
  if (which == 6) request.parameters.emplace_back("editor", "1");
  const std::string route = which < 3 ? "/analysis" : "/planning";
  const web::PageRequest pageRequest{request, route, setup.services};
  for (auto _ : state) {
    web::Html html =
        which < 3 ? budgets::analysisPage(pageRequest).content : budgets::budgetsTab(pageRequest);
    benchmark::DoNotOptimize(html.markup().data());
  }
}

} // namespace

BENCHMARK(AnalysisTabPage)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
