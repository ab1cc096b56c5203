// The home dashboard's figures for a household of 100,000 transactions: the page must render in
// under 30 ms, and the figures are most of its work.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/dashboard/figures/dashboard_figures.h"
#include "client/home/display/currency_conversion.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace quorrel;

// Measures two steps of the dashboard on one shared household: computing its figures and building
// the currency converter they need. largeHousehold parses the generated text and adds bills,
// payments, holdings and monthly prices to the same document. Dashboard turns that document into
// finance data and derives the converter from it. Both benchmarks fetch the single instance before
// their loops, so the costly setup stays outside the timing.
constexpr std::size_t kTransactions = 100'000;
// The generated entries run from 2016 to the end of 2025.
constexpr const char* kToday = "2025-12-15";

// The values go through C varargs, so each must match its specifier in the format: a std::string
// can't be passed. Output past 31 characters would be cut off; the longest id built here,
// "payment-11-118", has 14.
template <typename... Values> std::string text(const char* format, Values... values) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

// The generated household, with bills counted on its first account and a brokerage of priced
// securities, so every figure has work to do.
std::shared_ptr<const json::Document> largeHousehold() {
  auto document =
      std::make_shared<json::Document>(json::parse(bench::generateHouseholdText(kTransactions)));
  auto& allocator = document->GetAllocator();
  // The ids are copied into strings, so they don't depend on the document while it is being
  // extended. Index 0 is the generator's first account and index 3 its brokerage.
  const std::string checking = (*document)["accounts"][0]["id"].GetString();
  const std::string brokerage = (*document)["accounts"][3]["id"].GetString();
  // These references stay valid through the loop because it only appends to the two arrays. Adding
  // a member to the document itself could move its members.
  json::Value& bills = (*document)["bills"];
  json::Value& payments = (*document)["billPayments"];
  for (int index = 0; index < 12; ++index) {
    json::Document bill = json::parse(
        R"({"name": "Bill", "direction": "out", "recurring": true, "frequency": "monthly",
            "amount": 40, "currency": "USD", "category": "utilities", "active": true,
            "autoPay": true, "estimate": false})");
    json::setMember(bill, "id", text("bill-%d", index), bill.GetAllocator());
    json::setMember(bill, "startDate", text("2016-02-%02d", index + 1), bill.GetAllocator());
    json::setMember(bill, "dueDay", static_cast<double>(index + 1), bill.GetAllocator());
    json::setMember(bill, "accountId", checking, bill.GetAllocator());
    // Half the bills are marked paid by hand every month: ten years of payment records.
    if (index % 2) {
      json::setMemberBool(bill, "autoPay", false, bill.GetAllocator());
      // Months count from January 2016, so 1 gives 2016-02, 12 gives 2017-01 and the last, 118,
      // gives 2025-11. December 2025, the month being measured, gets no payment record. The day is
      // index + 1, the same as the bill's dueDay.
      for (int month = 1; month < 119; ++month) {
        json::Value payment(rapidjson::kObjectType);
        json::setMember(payment, "id", text("payment-%d-%d", index, month), allocator);
        json::setMember(payment, "billId", text("bill-%d", index), allocator);
        json::setMember(payment, "occurrenceDate",
                        text("%d-%02d-%02d", 2016 + month / 12, month % 12 + 1, index + 1),
                        allocator);
        json::setMemberBool(payment, "paid", true, allocator);
        payments.PushBack(payment, allocator);
      }
    }
    // The bill lives in its own document, which ends with this iteration, so it is deep-copied
    // into the household's allocator. The payments above were built with that allocator and can
    // simply be moved in.
    bills.PushBack(json::Value(bill, allocator), allocator);
  }
  json::Value& holdings = (*document)["holdings"];
  json::Value prices(rapidjson::kArrayType);
  for (int index = 0; index < 8; ++index) {
    const std::string ticker = text("T%d", index);
    json::Document holding = json::parse(
        R"({"kind": "security", "shares": 10, "costBasis": 1000, "currency": "USD",
            "markPrice": 120, "markDate": "2025-12-01", "active": true,
            "shareHistory": [{"date": "2018-01-02", "shares": 5}, {"date": "2021-06-01", "shares": 10}]})");
    json::setMember(holding, "id", text("holding-%d", index), holding.GetAllocator());
    json::setMember(holding, "ticker", ticker, holding.GetAllocator());
    json::setMember(holding, "accountId", brokerage, holding.GetAllocator());
    holdings.PushBack(json::Value(holding, allocator), allocator);
    // Each ticker gets 120 points, from 80.0 on 2016-01-28 to 80 + 119 * 0.5 = 139.5 on
    // 2025-12-28. Day 28 exists in every month, so no date needs adjusting.
    for (int month = 0; month < 120; ++month) {
      json::Value point(rapidjson::kObjectType);
      json::setMember(point, "ticker", ticker, allocator);
      json::setMember(point, "date", text("%d-%02d-28", 2016 + month / 12, month % 12 + 1),
                      allocator);
      json::setMember(point, "price", 80.0 + month * 0.5, allocator);
      prices.PushBack(point, allocator);
    }
  }
  // Set last because a new member may move the document's members, which would leave the holdings
  // reference dangling.
  json::setMember(*document, "priceHistory", std::move(prices), allocator);
  return document;
}

struct Dashboard {
  operations::FinanceData data = operations::toFinanceData(largeHousehold(), "local");
  // Initialised from data, so it must stay declared after it: members are built in declaration
  // order.
  display::CurrencyConverter converter{display::householdMoneyOf(*data.document())};
};

const Dashboard& dashboard() {
  // Built on the first call and kept for the whole run, so both benchmarks read the same
  // household.
  static const Dashboard instance;
  return instance;
}

// Every figure of the home page for the current month.
void DashboardFiguresCurrentMonth(benchmark::State& state) {
  const Dashboard& household = dashboard();
  // The month given here must agree with kToday for the figures to be those of the current month.
  const dashboard::DashboardInputs inputs{
      household.data, household.converter, {"2025-12", {}, {}}, {kToday, 9}, std::nullopt};
  for (auto _ : state) {
    dashboard::DashboardFigures figures = dashboard::dashboardFigures(inputs);
    benchmark::DoNotOptimize(figures);
  }
  // Counts every transaction of the household once per iteration, so the reported rate is
  // transactions per second.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTransactions));
}

// The converter is built once per refill of the shared household, not per page.
void DashboardCurrencyConverter(benchmark::State& state) {
  const Dashboard& household = dashboard();
  for (auto _ : state) {
    display::CurrencyConverter converter{display::householdMoneyOf(*household.data.document())};
    benchmark::DoNotOptimize(converter);
  }
}

} // namespace

BENCHMARK(DashboardFiguresCurrentMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(DashboardCurrencyConverter)->Unit(benchmark::kMillisecond);
