// The transaction sheet on a household of 100,000 transactions, through the client as the window
// asks it: opening the sheet (its panel with the account list and the 200 payee suggestions)
// should take under 15 ms, and a save (POST /api/transactions, stored and answered) under 10 ms.
#include "client/cli/product_client.h"
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/storage/device_storage.h"
#include "client/web/app_client.h"
#include "client/web/product_assets.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdlib.h>

namespace {

using namespace quorrel;

// Times two requests through a complete client over a stored household: opening the transaction
// sheet and saving a transaction. EntrySetup writes the generated household to a temporary
// directory, then starts the client on that directory and refreshes its household. Both benchmarks
// share this one client. Opening is registered first, so by default it is measured before any save
// is sent.
constexpr std::size_t kTransactions = 100'000;

std::filesystem::path temporaryDirectory() {
  // mkdtemp writes the final name over the X's, so the string itself becomes the path to return.
  std::string pattern = (std::filesystem::temp_directory_path() / "quorrel_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

web::Request request(std::string method, std::string path, std::string query = {},
                     std::string body = {}) {
  web::Request made;
  made.method = std::move(method);
  made.path = std::move(path);
  made.query = std::move(query);
  made.body = std::move(body);
  // Only a request with a body gets a content type, so the GET carries no headers.
  if (!made.body.empty()) made.headers.emplace_back("Content-Type", "application/json");
  return made;
}

struct EntrySetup {
  std::filesystem::path directory = temporaryDirectory();
  std::unique_ptr<web::AppClient> client;

  EntrySetup() {
    {
      // The inner scope closes this storage before the client is made on the same directory.
      storage::DeviceStorage storage(directory);
      json::Document household = json::parse(bench::generateHouseholdText(kTransactions));
      json::Value& settings = household["settings"];
      json::setMemberBool(settings, "setupComplete", true, household.GetAllocator());
      json::setMemberBool(settings, "themeChosen", true, household.GetAllocator());
      storage.documents().saveDB(household);
    }
    client = cli::makeProductClient(directory, assets::productAssets(), {"Quorrel", "bench"});
    // Done during setup so that the first timed request doesn't have to pay for it.
    client->refreshHousehold();
  }
  ~EntrySetup() {
    // The client must go before its directory is removed; left to the member's own destructor, it
    // would outlive the files.
    client.reset();
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
  }
};

EntrySetup& setup() {
  static EntrySetup shared;
  return shared;
}

void BM_OpenTransactionSheet(benchmark::State& state) {
  // Called ahead of the loop, since the first call generates and stores the whole household.
  EntrySetup& entry = setup();
  const web::Request open = request("GET", "/add", "sheet=1");
  for (auto _ : state) {
    web::Response answer = entry.client->handle(open);
    // Marks the run as failed, so the time of an error answer isn't taken for a result.
    if (answer.status != 200) state.SkipWithError("the sheet did not open");
    benchmark::DoNotOptimize(answer.body.data());
  }
}
BENCHMARK(BM_OpenTransactionSheet)->Unit(benchmark::kMillisecond);

void BM_SaveTransaction(benchmark::State& state) {
  EntrySetup& entry = setup();
  const web::Request save =
      request("POST", "/api/transactions", {},
              R"({"op":"create","type":"payment","method":"cash","date":"2026-12-01",)"
              R"("amount":12.5,"currency":"USD","category":"dining","payee":"Corner Bistro"})");
  for (auto _ : state) {
    web::Response answer = entry.client->handle(save);
    if (answer.status != 200) state.SkipWithError("the save was refused");
    benchmark::DoNotOptimize(answer.body.data());
  }
}
BENCHMARK(BM_SaveTransaction)->Unit(benchmark::kMillisecond);

} // namespace
