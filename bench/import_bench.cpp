// Statement import on a household of 100,000 transactions: reading and reviewing a 25,000-row CSV
// and a 25,000-transaction OFX file (the household's scan included) should each take under
// 150 ms, and committing 25,000 rows under 1.5 s.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "client/core/operations/dispatcher.h"
#include "client/core/storage/device_storage.h"
#include "client/money/import/import_commit.h"
#include "client/money/import/import_session.h"
#include "household_generator.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdlib.h>
#include <string>

namespace {

using namespace quorrel;

// Times the import of a 25,000-row bank statement against a household of 100,000 transactions. The
// statement text is built in memory, then opened, turned into a session, split into rows and
// reviewed against a scan of the household, in that order, since each step feeds the next. The two
// review benchmarks time that whole path. The commit benchmark runs it with the clock paused, then
// times only the dispatch of the resulting plan.
constexpr std::size_t kTransactions = 100'000;
constexpr std::size_t kRows = 25'000;

const char* const kMerchants[] = {
    "Corner Market",    "SQ *BLUE BOTTLE #12", "Power & Light",  "ATM 4411 MAIN", "Streamly",
    "Lakeside Payroll", "Green Grocer",        "Hilltop Coffee", "City Parking"};

// Spreads dates over ten years of twelve 28-day months, so that each date exists in every month.
// Index 400 gives day 400 % 28 + 1 = 9, month 14 % 12 + 1 = 3 and year 2016 + 1, hence 2017-03-09.
// Dates repeat after 3,360 rows.
std::string dateOf(std::size_t index) {
  const std::size_t day = index % 28 + 1, month = index / 28 % 12 + 1,
                    year = 2016 + index / 336 % 10;
  char text[16];
  snprintf(text, sizeof text, "%04zu-%02zu-%02zu", year, month, day);
  return text;
}

// The tag goes into each description, so statements with different tags share no row. Row 0 with
// the tag # reads 01/01/2016, "Corner Market #0", -1.10, "1,234.56".
std::string csvStatement(const std::string& tag) {
  std::string text = "Date,Description,Amount,Balance\n";
  for (std::size_t index = 0; index < kRows; ++index) {
    const std::string date = dateOf(index);
    // The balance holds a comma and so must stay quoted. Only merchant 5, the payroll, is money
    // in, and cents run from 10 to 99 so that they need no padding.
    text += date.substr(5, 2) + "/" + date.substr(8, 2) + "/" + date.substr(0, 4) + ",\"" +
            kMerchants[index % 9] + " " + tag + std::to_string(index % 400) + "\"," +
            (index % 9 == 5 ? "" : "-") + std::to_string(index % 500 + 1) + "." +
            std::to_string(10 + index % 90) + ",\"1,234.56\"\n";
  }
  return text;
}

// Leaf tags are left unclosed, as the SGML form of OFX allows, while aggregates are closed. FITID
// carries the row index, which keeps each transaction's identifier distinct within the file.
std::string ofxStatement() {
  std::string text = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nCHARSET:1252\n\n<OFX><BANKMSGSRSV1>"
                     "<STMTTRNRS><STMTRS><CURDEF>USD\n<BANKTRANLIST>\n";
  for (std::size_t index = 0; index < kRows; ++index) {
    const std::string date = dateOf(index);
    text += "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>" + date.substr(0, 4) + date.substr(5, 2) +
            date.substr(8, 2) + "120000[-5:EST]\n<TRNAMT>-" + std::to_string(index % 500 + 1) +
            ".25\n<FITID>F" + std::to_string(index) + "\n<NAME>" + kMerchants[index % 9] +
            " &amp; Co\n<MEMO>Card purchase\n</STMTTRN>\n";
  }
  text += "</BANKTRANLIST><LEDGERBAL><BALAMT>100.00\n<DTASOF>20251231\n</LEDGERBAL></STMTRS>"
          "</STMTTRNRS></BANKMSGSRSV1></OFX>\n";
  return text;
}

struct Household {
  json::Document document = json::parse(bench::generateHouseholdText(kTransactions));
  // The first account of kind bank, which the statements are imported into; empty if the household
  // has none.
  std::string accountId;
  Household() {
    for (const json::Value& account : document["accounts"].GetArray())
      if (json::stringMember(account, "kind") == "bank") {
        accountId = std::string(json::stringMember(account, "id"));
        break;
      }
  }
};

// Built on the first call and shared by the benchmarks here. Callers fetch it before their timed
// loop, so generating and parsing the household is not measured.
Household& household() {
  static Household shared;
  return shared;
}

void review(benchmark::State& state, const std::string& bytes, const char* name) {
  Household& shared = household();
  const json::Value& settings = shared.document["settings"];
  for (auto _ : state) {
    auto opened = statement::openStatementFile(bytes, name);
    if (!std::holds_alternative<statement::StatementFile>(opened)) {
      state.SkipWithError("the file was refused");
      return;
    }
    statement::ImportSession session = statement::startSession(
        std::get<statement::StatementFile>(std::move(opened)), settings, "USD");
    statement::buildRows(session, "en-US");
    // The scan is rebuilt in each iteration because the time limit for a review includes it.
    const statement::ReviewHousehold scan =
        statement::reviewHousehold(shared.document["transactions"], shared.document["transfers"],
                                   shared.document["accounts"], settings);
    statement::reviewRows(session, scan, json::emptyArray(), shared.accountId, false);
    // A fast time means nothing if rows were dropped, so a wrong count fails the benchmark.
    if (session.rows.size() != kRows) state.SkipWithError("rows were lost");
    benchmark::DoNotOptimize(session.rows.data());
  }
}

void BM_ReviewCsv(benchmark::State& state) {
  review(state, csvStatement("#"), "statement.csv");
}
BENCHMARK(BM_ReviewCsv)->Unit(benchmark::kMillisecond);

void BM_ReviewOfx(benchmark::State& state) {
  review(state, ofxStatement(), "statement.ofx");
}
BENCHMARK(BM_ReviewOfx)->Unit(benchmark::kMillisecond);

// Each commit imports rows of its own into stored device storage, so none is skipped.
void BM_CommitImport(benchmark::State& state) {
  // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string,
  // and it holds the real path afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "quorrel_bench_XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::filesystem::path directory = pattern;
  {
    // The inner block ends the lives of the dispatcher and the storage before the directory under
    // them is removed.
    storage::DeviceStorage storage(directory);
    Household& shared = household();
    storage.documents().saveDB(shared.document);
    operations::Dispatcher dispatcher(storage);
    int round = 0;
    for (auto _ : state) {
      state.PauseTiming();
      // Loaded afresh in each round, so the scan also covers what earlier rounds committed.
      const json::Document stored = storage.documents().loadDB();
      // The round number makes the descriptions new each time: row 0 is "Corner Market r1-0" in
      // the first round and "Corner Market r2-0" in the second.
      auto opened = statement::openStatementFile(csvStatement("r" + std::to_string(++round) + "-"),
                                                 "statement.csv");
      statement::ImportSession session = statement::startSession(
          std::get<statement::StatementFile>(std::move(opened)), stored["settings"], "USD");
      statement::buildRows(session, "en-US");
      const statement::ReviewHousehold scan = statement::reviewHousehold(
          stored["transactions"], stored["transfers"], stored["accounts"], stored["settings"]);
      statement::reviewRows(session, scan, json::emptyArray(), shared.accountId, false);
      // Overrides whatever the review chose for each row, so the plan is asked to import all
      // 25,000.
      for (statement::ReviewRow& row : session.rows)
        row.include = true;
      statement::ImportPlan plan =
          statement::planImport(session.rows, scan, shared.accountId, std::nullopt);
      state.ResumeTiming();
      const json::Document result = dispatcher.dispatch("import", plan.payload);
      // A result without a created count reads as 0 and fails as well.
      if (json::numberMember(result, "created").value_or(0) != static_cast<double>(kRows))
        state.SkipWithError("rows were not all created");
    }
  }
  // Removal is best effort: the error code overload reports a failure here instead of throwing.
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}
// The count is fixed because each iteration adds another 25,000 rows to the same store; a count
// picked by the library would change the size being measured.
BENCHMARK(BM_CommitImport)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
