// The accounts page and an account's history view for a household of 100,000 transactions over
// 20 accounts, with transfers and bills: the goals are under 20 ms for /accounts and under 25 ms
// for a history view.
#include "client/core/clock.h"
#include "client/core/dates.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/core/operations/shared_household.h"
#include "client/core/preferences/display_state.h"
#include "client/core/storage/device_storage.h"
#include "client/home/accounts/accounts_page.h"
#include "client/web/product_assets.h"
#include "client/web/template_renderer.h"
#include "household_generator.h"

#include <array>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <stdlib.h>

namespace {

using namespace quorrel;

// Times one accounts page drawn in two ways: whole, and narrowed to one account by a request
// parameter. A generated household is parsed, reshaped in place as JSON and filled into the shared
// household that the page services are built on, while display preferences come from a throwaway
// device storage. Both benchmarks go through the same render function, which pins the clock,
// builds the whole setup and only then enters the timed loop, so generating and parsing the data
// stay out of the figures.
constexpr std::size_t kTransactions = 100'000;
constexpr std::size_t kAccounts = 20;

// Creates the directory as well as naming it. mkdtemp replaces the six X characters in place, so
// the pattern has to be a mutable string. The caller must remove the directory.
std::filesystem::path temporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorrel_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// The generated household, its entries spread over 20 accounts of every kind, with a monthly
// transfer between two of them for ten years and two bills paid automatically.
std::shared_ptr<json::Document> benchHousehold() {
  auto document =
      std::make_shared<json::Document>(json::parse(bench::generateHouseholdText(kTransactions)));
  auto& allocator = document->GetAllocator();
  // Subscripting finds a member but does not create one, so the generated text must already hold
  // accounts, transactions, transfers and bills. The steps below change those values and add
  // nothing to the document's root, which keeps references such as this one valid.
  json::Value& accounts = (*document)["accounts"];
  constexpr std::array<const char*, 8> kinds = {"bank", "savings", "card",  "loan",
                                                "bank", "other",   "asset", "brokerage"};
  // Tops the list up to 20, and adds nothing if the generator already gives that many. Kinds
  // repeat every eight positions: index 10 gives 10 % 8 = 2, a card, so it opens at -900, while
  // index 14 gives 6, an asset.
  for (std::size_t index = accounts.Size(); index < kAccounts; ++index) {
    json::Value account(rapidjson::kObjectType);
    const std::string kind = kinds[index % kinds.size()];
    json::setMember(account, "id", "bench-account-" + std::to_string(index), allocator);
    json::setMember(account, "name", "Account " + std::to_string(index), allocator);
    json::setMember(account, "kind", kind, allocator);
    json::setMember(account, "openingBalance", kind == "card" || kind == "loan" ? -900.0 : 2500.0,
                    allocator);
    json::setMember(account, "currency", "USD", allocator);
    json::setMemberBool(account, "active", true, allocator);
    json::setMember(account, "institutionName", index % 3 ? "First Bank" : "Credit Union",
                    allocator);
    json::setMember(account, "createdAt", "2016-01-02T09:00:00.000Z", allocator);
    // PushBack moves the value and leaves `account` null, so every member has to be set before
    // this line.
    accounts.PushBack(account, allocator);
  }
  // Asset accounts receive no transactions. At least two other accounts must exist, because the
  // transfers below use the first two ids without a check.
  std::vector<std::string> spending;
  for (const json::Value& account : accounts.GetArray())
    if (json::stringMember(account, "kind") != "asset")
      spending.emplace_back(json::stringMember(account, "id"));
  // Deals the entries out in turn, so the accounts' shares differ by one at most. With 18 ids,
  // entries 0 and 18 both go to the first account.
  std::size_t next = 0;
  for (json::Value& entry : (*document)["transactions"].GetArray())
    json::setMember(entry, "accountId", spending[next++ % spending.size()], allocator);
  json::Value& transfers = (*document)["transfers"];
  std::string month = "2016-01";
  // The month advances with the index: 0 gives 2016-01-05 and 119 gives 2025-12-05, ten days
  // before the clock pinned in `render`, so no transfer lies in the future.
  for (int index = 0; index < 120; ++index, month = addMonthsToMonth(month, 1)) {
    json::Value transfer(rapidjson::kObjectType);
    json::setMember(transfer, "id", "bench-transfer-" + std::to_string(index), allocator);
    json::setMember(transfer, "date", month + "-05", allocator);
    json::setMember(transfer, "fromAccountId", spending[0], allocator);
    json::setMember(transfer, "toAccountId", spending[1], allocator);
    json::setMember(transfer, "amount", 300.0, allocator);
    json::setMember(transfer, "currency", "USD", allocator);
    json::setMember(transfer, "createdAt", month + "-05T09:00:00.000Z", allocator);
    transfers.PushBack(transfer, allocator);
  }
  json::Value& bills = (*document)["bills"];
  // Index 0 is the rent of 1500 and index 1 the internet bill of 60. Both are charged to the
  // account that every added transfer leaves from.
  for (int index = 0; index < 2; ++index) {
    json::Value bill(rapidjson::kObjectType);
    json::setMember(bill, "id", "bench-bill-" + std::to_string(index), allocator);
    json::setMember(bill, "name", index ? "Internet" : "Rent", allocator);
    json::setMember(bill, "direction", "out", allocator);
    json::setMemberBool(bill, "recurring", true, allocator);
    json::setMember(bill, "frequency", "monthly", allocator);
    json::setMember(bill, "dueDay", 3.0, allocator);
    json::setMember(bill, "startDate", "2016-01-03", allocator);
    json::setMember(bill, "amount", index ? 60.0 : 1500.0, allocator);
    json::setMember(bill, "currency", "USD", allocator);
    json::setMember(bill, "category", index ? "utilities" : "rent", allocator);
    json::setMemberBool(bill, "active", true, allocator);
    json::setMemberBool(bill, "autoPay", true, allocator);
    json::setMemberBool(bill, "estimate", false, allocator);
    json::setMember(bill, "accountId", spending[0], allocator);
    bills.PushBack(bill, allocator);
  }
  return document;
}

// Members are built in the order they are declared, and later ones use earlier ones: the storage
// needs the directory, the display needs the storage, and the services need the household, display
// and templates. Keep that order when adding or moving a member.
struct AccountsSetup {
  std::filesystem::path directory = temporaryDirectory();
  storage::DeviceStorage storage{directory / "data"};
  operations::SharedHousehold household;
  display::DisplayState display{storage.localStorage()};
  web::TemplateRenderer templates{assets::productAssets()};
  web::PageServices services{household, display, templates};
  std::string busiest;

  AccountsSetup() {
    const std::shared_ptr<json::Document> document = benchHousehold();
    // Takes the first account in the list; activity is not counted. It is also the account with
    // the added transfers and bills as long as it is not an asset.
    busiest = std::string(json::stringMember((*document)["accounts"][0], "id"));
    household.fill(operations::toFinanceData(document, "local"));
  }
  ~AccountsSetup() {
    // The overload taking an error code does not throw when a file cannot be removed; an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

// Only whether `target` is empty matters: any text selects the single account, whose id comes from
// the setup.
void render(benchmark::State& state, const std::string& target) {
  // Pinned before the setup and released after it, so the data and the drawing see one fixed date
  // and the work does not vary with the day of the run.
  const PinnedClock clock = *pinnedClockFromText("2025-12-15T09:00:00Z");
  const ScopedClock scoped(clock);
  AccountsSetup setup;
  accounts::AccountsPage page;
  const std::string address = target.empty() ? std::string() : "account=" + setup.busiest;
  web::Request request;
  request.path = "/accounts";
  if (!address.empty()) request.parameters.emplace_back("account", setup.busiest);
  const std::string route = "/accounts";
  const web::PageRequest pageRequest{request, route, setup.services};
  // Nothing is drawn before this loop, so the first timed pass includes whatever the page does
  // only once.
  for (auto _ : state) {
    web::PageResult result = page.render(pageRequest);
    benchmark::DoNotOptimize(result.content.markup().data());
  }
  // Counts the household's transactions as the items, not pages: a render taking 10 ms would show
  // as 10 million items per second.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTransactions));
}

// The page at /accounts: every account's balance, the totals, the breakdown and the groups.
void AccountsPageRender(benchmark::State& state) {
  render(state, {});
}

// The history view of the account with the most activity (and the bills): its chart over ten
// years, the first page of its activity and its counted bill occurrences.
void AccountHistoryRender(benchmark::State& state) {
  render(state, "history");
}

} // namespace

BENCHMARK(AccountsPageRender)->Unit(benchmark::kMillisecond);
BENCHMARK(AccountHistoryRender)->Unit(benchmark::kMillisecond);
