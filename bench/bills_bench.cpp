// Scheduled entries for a household of 500 bills and 100,000 transactions: the occurrences of
// every bill over ten years, recurring-charge detection over the whole history, and the /bills
// page. The goal for each is under 20 ms.
#include "client/core/bills/occurrences.h"
#include "client/core/clock.h"
#include "client/core/dates.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/storage/device_storage.h"
#include "client/home/display/currency_conversion.h"
#include "client/money/bills/bills_page.h"
#include "client/money/bills/figures/recurring_detection.h"
#include "client/web/product_assets.h"
#include "client/web/template_renderer.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>

namespace {

using namespace quorrel;

// Times three layers of the bills code on one prepared household: expanding bills into dates,
// finding recurring charges in the history, and drawing the whole page. The household is built on
// first use and kept for the process, so whichever benchmark runs first builds it, before its
// timed loop. The first two call the figures directly with explicit dates, while the page
// benchmark fills a shared household from the same data and pins the clock to the same day.
constexpr std::size_t kTransactions = 100'000;
constexpr int kBills = 500;
// Must stay the same day as the clock pinned in `BillsPageRender`, since the payment records are
// generated up to this date.
constexpr const char* kToday = "2025-12-15";
constexpr const char* kFrequencies[] = {"weekly",    "biweekly",   "monthly",
                                        "quarterly", "semiannual", "yearly"};
// The order counts: positions 6 and 7 are the incomes, and `billsHousehold` picks the direction
// and the holding from the same index % 8.
constexpr const char* kCategories[] = {"rent",   "utilities", "subscriptions", "insurance",
                                       "health", "education", "salary",        "dividends"};

// The generated household with 500 bills of every kind (some one-time, some ended, some tied to
// a holding, some with amount changes), a payment record for every tenth bill's occurrences of
// the last year, and twenty steady subscriptions in the history.
std::shared_ptr<json::Document> billsHousehold() {
  auto document =
      std::make_shared<json::Document>(json::parse(bench::generateHouseholdText(kTransactions)));
  auto& allocator = document->GetAllocator();
  const std::string accountId((*document)["accounts"][0]["id"].GetString());
  json::Value bills(rapidjson::kArrayType);
  json::Value payments(rapidjson::kArrayType);
  for (int index = 0; index < kBills; ++index) {
    json::Value bill(rapidjson::kObjectType);
    const std::string id = "bill-" + std::to_string(index);
    // Starts are a week apart: bill 1 starts on 2016-01-08 and bill 499, 3,493 days in, on
    // 2025-07-25. The remainder only takes effect from bill 515, so with 500 bills no two share a
    // start.
    const std::string start =
        formatDate(civilFromDays(daysFromCivil({2016, 1, 1}) + (index * 7) % 3600));
    const bool income = index % 8 == 6 || index % 8 == 7;
    json::setMember(bill, "id", id, allocator);
    json::setMember(bill, "name", "Bill " + std::to_string(index), allocator);
    json::setMember(bill, "direction", income ? "in" : "out", allocator);
    // Makes 20 of the 500 bills one-time: 0, 25, 50 and so on up to 475. They still carry a
    // frequency.
    json::setMemberBool(bill, "recurring", index % 25 != 0, allocator);
    json::setMember(bill, "frequency", kFrequencies[index % 6], allocator);
    json::setMember(bill, "startDate", start, allocator);
    json::setMember(bill, "dueDate", start, allocator);
    // Applies to 50 bills, though not all have ended by `kToday`: bill 383 ends on day 3,581 after
    // 2016-01-01, before today's day 3,636, but bill 393 ends on day 3,651.
    if (index % 10 == 3) json::setMember(bill, "endDate", addDays(start, 900), allocator);
    json::setMember(bill, "amount", 10.0 + index, allocator);
    json::setMember(bill, "currency", "USD", allocator);
    json::setMember(bill, "category", kCategories[index % 8], allocator);
    json::setMemberBool(bill, "active", index % 50 != 1, allocator);
    json::setMemberBool(bill, "autoPay", index % 3 == 0, allocator);
    json::setMemberBool(bill, "estimate", index % 7 == 0, allocator);
    json::setMember(bill, "accountId", accountId, allocator);
    if (index % 8 == 7) json::setMember(bill, "holdingId", "holding-" + id, allocator);
    if (index % 9 == 0) {
      json::Value schedule(rapidjson::kArrayType);
      // The first change repeats the bill's own amount on its start date, then each year adds one.
      // Bill 9 starts on 2016-03-04 at 19, rising to 20 on 2017-03-04 and 21 on 2018-03-04.
      for (int year = 0; year < 3; ++year) {
        json::Value change(rapidjson::kObjectType);
        json::setMember(change, "effectiveDate", addMonthsClamped(start, 12 * year), allocator);
        json::setMember(change, "amount", 10.0 + index + year, allocator);
        schedule.PushBack(change, allocator);
      }
      json::setMember(bill, "amountSchedule", std::move(schedule), allocator);
    }
    // Has to come after the bill's dates, frequency and schedule are set, because the occurrences
    // are worked out from the bill itself, and before the PushBack below, which moves the bill
    // away and leaves it null.
    if (index % 10 == 0)
      for (const std::string& date : bills::occurrences(bill, "2025-01-01", kToday)) {
        json::Value payment(rapidjson::kObjectType);
        json::setMember(payment, "id", id + "-" + date, allocator);
        json::setMember(payment, "billId", id, allocator);
        json::setMember(payment, "occurrenceDate", date, allocator);
        json::setMemberBool(payment, "paid", true, allocator);
        payments.PushBack(payment, allocator);
      }
    bills.PushBack(bill, allocator);
  }
  json::Value& transactions = (*document)["transactions"];
  // Adds 240 entries, one per payee and month from 2025-01-05 to 2025-12-05. The amount depends on
  // the payee alone, from 4.99 to 23.99, so each payee repeats the same charge monthly.
  for (int payee = 0; payee < 20; ++payee)
    for (int month = 0; month < 12; ++month) {
      json::Value entry(rapidjson::kObjectType);
      json::setMember(entry, "id", "sub-" + std::to_string(payee) + "-" + std::to_string(month),
                      allocator);
      json::setMember(entry, "type", "payment", allocator);
      json::setMember(entry, "date", addMonthsClamped("2025-01-05", month), allocator);
      json::setMember(entry, "amount", 4.99 + payee, allocator);
      json::setMember(entry, "currency", "USD", allocator);
      json::setMember(entry, "category", "subscriptions", allocator);
      json::setMember(entry, "payee", "Service " + std::to_string(payee), allocator);
      transactions.PushBack(entry, allocator);
    }
  // Root members are set last: adding one to a RapidJSON object can move the others, which would
  // leave the `transactions` reference dangling.
  json::setMember(*document, "bills", std::move(bills), allocator);
  json::setMember(*document, "billPayments", std::move(payments), allocator);
  return document;
}

// The converter is built from the data's document, so `data` must stay declared first.
struct BillsSetup {
  operations::FinanceData data = operations::toFinanceData(billsHousehold(), "local");
  display::CurrencyConverter converter{display::householdMoneyOf(*data.document())};
};

BillsSetup& setup() {
  static BillsSetup shared;
  return shared;
}

void BillOccurrencesOverTenYears(benchmark::State& state) {
  const json::Value& bills = setup().data.bills();
  std::size_t count = 0;
  for (auto _ : state) {
    // Reset on each pass, so the reported counter is the number of occurrences in one pass, not a
    // sum that grows with the iterations.
    count = 0;
    for (const json::Value& bill : bills.GetArray())
      count += bills::occurrences(bill, "2016-01-01", "2025-12-31").size();
    benchmark::DoNotOptimize(count);
  }
  state.counters["occurrences"] = static_cast<double>(count);
}

void RecurringChargeDetection(benchmark::State& state) {
  // Fetched before the loop so that building the household on a first call is not timed.
  const BillsSetup& household = setup();
  std::size_t found = 0;
  for (auto _ : state) {
    const auto candidates =
        bills::detectRecurring({household.data.transactions(), household.data.bills(),
                                household.data.settings(), household.converter, kToday});
    // Kept outside the loop so the last pass's count can be reported; a change in it between runs
    // means the detection's result changed, not just its speed.
    found = candidates.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["candidates"] = static_cast<double>(found);
}

std::filesystem::path temporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorrel_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Device storage only holds the display preferences; the household is filled directly.
struct PageSetup {
  std::filesystem::path directory = temporaryDirectory();
  storage::DeviceStorage storage{directory / "data"};
  operations::SharedHousehold household;
  display::DisplayState display{storage.localStorage()};
  web::TemplateRenderer templates{assets::productAssets()};
  web::PageServices services{household, display, templates};

  // Reuses the data already prepared for the other benchmarks instead of generating and parsing a
  // second household.
  PageSetup() { household.fill(setup().data); }
  ~PageSetup() {
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

// The page as the client draws it again for the same household: the month's figures, its blocks
// and its template. What it keeps per household (the converter, and the detected charges timed
// above) is worked out by a first draw before the timed ones.
void BillsPageRender(benchmark::State& state) {
  // In force before the page setup and the untimed draw, so whatever that draw keeps is worked out
  // for the same date as the timed ones.
  const PinnedClock clock = *pinnedClockFromText("2025-12-15T09:00:00Z");
  const ScopedClock scoped(clock);
  PageSetup page;
  // One handler serves both the first draw and the timed ones.
  const web::PageHandler draw = bills::billsPageReader();
  web::Request request;
  const std::string route = "/bills";
  const web::PageRequest pageRequest{request, route, page.services};
  draw(pageRequest);
  for (auto _ : state) {
    web::PageResult result = draw(pageRequest);
    benchmark::DoNotOptimize(result.content.markup().data());
  }
}

} // namespace

BENCHMARK(BillOccurrencesOverTenYears)->Unit(benchmark::kMillisecond);
BENCHMARK(RecurringChargeDetection)->Unit(benchmark::kMillisecond);
BENCHMARK(BillsPageRender)->Unit(benchmark::kMillisecond);
