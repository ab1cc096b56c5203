// The `import` and `data` resources: statement imports, backup restore, market history.
#include "client/core/json_access.h"
#include "client/core/operations/operation_limits.h"
#include "tests/core/operations/operations_fixture.h"

#include <string>

namespace quorrel::operations::testing {
namespace {

// Runs the import and data resources against small households and checks both the JSON result and
// the records left behind. ImportTest starts with one transaction that an attachment and a bill
// payment hang on, and row builds drafts that differ by import key. RestoreTest wraps account
// lists in a minimal backup and breaks it one piece at a time. MarketHistoryTest works through a
// single thinning with a fixed cut-off. The plain SizeMessage test pins down the rounding that the
// size refusals of imports and backups show.
constexpr std::string_view kChecking = R"({"id":"chk","name":"Checking","kind":"bank",
    "openingBalance":100,"currency":"USD","active":true})";

// The extra text is raw JSON that must begin with a comma, since it follows the import key
// directly.
std::string row(std::string_view key, std::string_view extra = "") {
  return R"({"type":"payment","method":"card","date":"2026-12-01","amount":5,"category":"other",)"
         R"("accountId":"chk","importKey":")" +
         std::string(key) + "\"" + std::string(extra) + "}";
}

class ImportTest : public OperationsTest {
protected:
  void SetUp() override {
    // Superseding "old" has two things to clean up: its file s/1.png and the link from the bill
    // payment bp.
    load("{\"accounts\":[" + std::string(kChecking) + R"(],"transactions":[
        {"id":"old","type":"payment","method":"card","date":"2026-11-01","amount":5,"currency":"USD",
         "category":"other","accountId":"chk","attachments":["s/1.png"]}],
        "billPayments":[{"id":"bp","billId":"b","occurrenceDate":"2026-11-01","paid":true,"transactionId":"old"}]})");
  }
};

TEST_F(ImportTest, StoresSkipsDuplicatesAndSupersedes) {
  // The file must really be stored first, or the later check that it is gone would prove nothing.
  storage().attachments().put("s/1.png", std::vector<std::uint8_t>{1}, "image/png");
  // Created counts 3: two transactions and the transfer. The second plaid:chk:1 is the one
  // skipped, and superseded stays at 1 because "missing" matches no record.
  const json::Document result =
      run("import", "{\"drafts\":[" + row("plaid:chk:1") + "," + row("plaid:chk:1") + "," +
                        row("csv:2") + R"(],"transferDrafts":[{"date":"2026-12-02",
      "fromAccountId":"chk","toAccountId":"sys-cash-USD","amount":20,"importKey":"plaid:chk:t"}],
      "supersededTransactionIds":["old","missing"]})");
  EXPECT_EQ(text(result),
            R"({"ok":true,"created":3,"skipped":1,"reconciled":false,"superseded":1})");
  // Ids are derived from the import key, so the test can look a record up without reading the
  // result. Transfers put "transfer:" in front of the key first.
  EXPECT_EQ(json::stringMember(record("transactions", idFromImportKey("plaid:chk:1")), "importKey"),
            "plaid:chk:1");
  EXPECT_EQ(json::stringMember(member("transfers")[0], "id"),
            idFromImportKey("transfer:plaid:chk:t"));
  // The bill payment itself stays and loses only its link.
  EXPECT_FALSE(json::member(record("billPayments", "bp"), "transactionId"));
  EXPECT_FALSE(storage().attachments().get("s/1.png"));
  // With nothing to import the result is shorter, without reconciled and superseded.
  EXPECT_EQ(text(run("import", R"({"drafts":[]})")), R"({"ok":true,"created":0,"skipped":0})");
}

TEST_F(ImportTest, RefusesOversizedImportsBeforeStoring) {
  std::string rows;
  // The drafts are empty objects that would fail as transactions, so the count must be checked
  // before any single draft is.
  for (int index = 0; index < 25'001; ++index)
    rows += (index ? "," : "") + std::string("{}");
  expectRefused("import", "{\"drafts\":[" + rows + "]}",
                "That import has 25,001 transactions, over the 25,000 limit for one import. Split "
                "it into smaller files.");
  // 21,000,000 / 1,048,576 is about 20.03, shown as 20.0 MB although it is over the limit. The
  // note is also far beyond its 2,000 characters, so the size check has to come first.
  const std::string note(21'000'000, 'x');
  expectRefused("import", "{\"drafts\":[" + row("csv:big", R"(,"note":")" + note + "\"") + "]}",
                "That import is 20.0 MB, over the 20 MB limit.");
  // The second row holds amount twice, 5 and then -1, and the refusal relies on the later one
  // counting. The valid first row does not save the import.
  expectRefused("import",
                "{\"drafts\":[" + row("csv:1") + "," + row("csv:2", R"(,"amount":-1)") + "]}",
                "Amount must be a positive number.", "amount");
}

TEST_F(ImportTest, ReconcileChecks) {
  // The drafts are valid throughout, so each refusal below comes from the reconcile part alone.
  const std::string drafts = "\"drafts\":[" + row("csv:9") + "]";
  expectRefused("import",
                "{" + drafts +
                    R"(,"reconcile":{"accountId":"nope","balance":1,"date":"2026-12-01"}})",
                "Reconcile: unknown account.");
  // The balance must be a JSON number; the text "1" is not converted.
  expectRefused("import",
                "{" + drafts +
                    R"(,"reconcile":{"accountId":"chk","balance":"1","date":"2026-12-01"}})",
                "Reconcile: a numeric balance is required.");
  expectRefused("import",
                "{" + drafts + R"(,"reconcile":{"accountId":"chk","balance":1,"date":"12/01"}})",
                "Reconcile: a valid date is required.");
  const json::Document result =
      run("import",
          "{" + drafts + R"(,"reconcile":{"accountId":"chk","balance":80,"date":"2026-12-01"}})");
  EXPECT_TRUE(json::member(result, "reconciled")->IsTrue());
  // The balance is stored as given, not worked out: 100 less the two payments of 5 would be 90.
  EXPECT_EQ(json::numberMember(record("accounts", "chk"), "reconciledBalance"), 80);
}

TEST(SizeMessage, WritesTheSizeInItsUnit) {
  // The function only words the message and does not compare the sizes, so a size below the limit
  // serves as well.
  EXPECT_EQ(sizeMessage("file", 1023, 20'971'520),
            "That file is 1023 bytes, over the 20 MB limit.");
  // 1536 bytes are 1.5 KB, and kilobytes are rounded to whole numbers.
  EXPECT_EQ(sizeMessage("file", 1536, 20'971'520), "That file is 2 KB, over the 20 MB limit.");
  // One byte short of a megabyte: the unit is chosen before rounding, hence 1024 KB and not 1.0
  // MB.
  EXPECT_EQ(sizeMessage("file", 1'048'575, 52'428'800),
            "That file is 1024 KB, over the 50 MB limit.");
  EXPECT_EQ(sizeMessage("file", 20'971'521, 20'971'520),
            "That file is 20.0 MB, over the 20 MB limit.");
  // 1,101,005 bytes are just over 1.05 MB, so one decimal rounds up to 1.1.
  EXPECT_EQ(sizeMessage("file", 1'101'005, 20'971'520),
            "That file is 1.1 MB, over the 20 MB limit.");
}

class RestoreTest : public OperationsTest {
protected:
  static std::string backup(std::string_view accounts, std::string_view extra = "") {
    // Accounts is a raw JSON value, so a test can pass any list; extra must begin with a comma
    // because it follows the settings.
    return R"({"transactions":[],"bills":[],"billPayments":[],"goals":[],"goalContributions":[],)"
           R"("accounts":)" +
           std::string(accounts) +
           R"(,"transfers":[],"holdings":[],"snapshots":[],)"
           R"("settings":{"homeCurrency":"USD"})" +
           std::string(extra) + "}";
  }
};

TEST_F(RestoreTest, RefusesWhatIsNotABackup) {
  // Several lists are missing here, and bills is the one named.
  expectRefused("data", R"({"op":"restore","export":{"transactions":[]}})",
                "This file isn't a valid backup — \"bills\" is missing or not a list.");
  std::string noAccounts = backup("[]");
  // 14 is the length of the member with its trailing comma, so the remaining text is still valid
  // JSON.
  noAccounts.replace(noAccounts.find(R"("accounts":[],)"), 14, "");
  expectRefused("data", R"({"op":"restore","export":)" + noAccounts + "}",
                "This file isn't a valid backup — \"accounts\" is missing or not a list.");
  std::string badSettings = backup("[]");
  // The replaced member is 20 characters long. A currency that is a number makes the settings
  // malformed.
  badSettings.replace(badSettings.find(R"("homeCurrency":"USD")"), 20, R"("homeCurrency":1)");
  expectRefused("data", R"({"op":"restore","export":)" + badSettings + "}",
                "This file isn't a valid backup — settings are missing or malformed.");
  for (std::string_view nothing :
       {R"({"op":"restore"})", R"({"op":"restore","export":null})",
        R"({"op":"restore","export":"backup.json"})", R"({"op":"restore","export":[]})"})
    expectRefused("data", nothing, "There is no backup in this file.");
  // The bulk sits in an extra member outside the lists, so the whole backup is what gets measured.
  const std::string huge = backup("[]", R"(,"note":")" + std::string(21'000'000, 'x') + "\"");
  expectRefused("data", R"({"op":"restore","export":)" + huge + "}",
                "That backup is 20.0 MB, over the 20 MB limit. Remove some data and export again.");
}

TEST_F(RestoreTest, ReplacesTheDataAndStampsOnlyWhatDiffers) {
  const std::string same =
      R"({"id":"same","name":"A","kind":"bank","openingBalance":1,"currency":"USD","active":true,"updatedAt":"2026-01-01T00:00:00.000Z"})";
  load(
      "{\"accounts\":[" + same +
      R"(,{"id":"edited","name":"B","kind":"bank","openingBalance":1,"currency":"USD","active":true,"updatedAt":"2026-01-01T00:00:00.000Z"}],
      "plaidRemovedImports":[{"importKey":"plaid:x","removedAt":"2026-01-01T00:00:00.000Z"}],
      "userState":{"local":{"nickname":"Ann"}}})");
  // Only the name differs from the stored record. The old updatedAt is kept so that a new stamp
  // can come only from the restore.
  const std::string edited =
      R"({"id":"edited","name":"B2","kind":"bank","openingBalance":1,"currency":"USD","active":true,"updatedAt":"2026-01-01T00:00:00.000Z"})";
  // Here the backup sits under "data" in an envelope, while the refusals above pass it bare; both
  // forms are read. The scenarios are deliberately an object, and they end up as an empty list.
  const json::Document result =
      run("data", R"({"op":"restore","export":{"app":"Quorrel",
      "exportedAt":"2026-12-01T00:00:00.000Z","data":)" +
                      backup("[" + same + "," + edited + "]", R"(,"scenarios":{})") + "}}");
  EXPECT_EQ(text(result),
            R"({"ok":true,"accounts":3,"transactions":0,"bills":0,"goals":0,"holdings":0})")
      << "the cash account of the home currency comes back";
  EXPECT_EQ(json::stringMember(record("accounts", "same"), "updatedAt"),
            "2026-01-01T00:00:00.000Z");
  // The backup's January stamp is replaced because the content changed, while the unchanged
  // account keeps its own.
  EXPECT_EQ(json::stringMember(record("accounts", "edited"), "updatedAt"), kNow);
  EXPECT_EQ(text(member("scenarios")), "[]");
  // The backup has no userState, so the one stored before does not survive.
  EXPECT_EQ(text(member("userState")), "null");
  EXPECT_EQ(member("plaidRemovedImports").Size(), 1u) << "not the backup's to replace";
}

class MarketHistoryTest : public OperationsTest {};

TEST_F(MarketHistoryTest, ThinsOldPricesAndRepeatedShareCounts) {
  // Today is 2026-12-15: the cut-off is 2024-12-15.
  load(R"({"priceHistory":[
      {"ticker":"AAA","date":"2024-01-03","price":1},{"ticker":"AAA","date":"2024-01-10","price":2},
      {"ticker":"AAA","date":"2024-01-31","price":3},{"ticker":"AAA","date":"2024-02-05","price":4},
      {"ticker":"AAA","date":"2024-02-06","price":5},{"ticker":"AAA","date":"2024-12-20","price":6},
      {"ticker":"BBB","date":"2024-01-05","price":7}],
      "holdings":[{"id":"h","kind":"security","ticker":"AAA","shareHistory":[
      {"date":"2025-01-01","shares":5},{"date":"2025-02-01","shares":5},{"date":"2025-03-01","shares":5},
      {"date":"2025-04-01","shares":6}]}],
      "transactions":[{"id":"t","type":"payment","date":"2025-03-01","tradeHoldingId":"h"}]})");
  // For AAA, 2024-01-10 and 2024-02-05 go. The ticker's first price and the last of each old month
  // stay, as do 2024-12-20, after the cut-off, and BBB's only price. Of the three equal share
  // counts only 2025-02-01 goes; 2025-03-01, the day of trade t, stays. The share dates are all
  // later than the cut-off, so it does not protect them.
  const json::Document result = run("data", R"({"op":"thinMarketHistory"})");
  // Each removed entry counts with its JSON length plus one: 46 + 46 + 32 + 3 = 127.
  const std::size_t bytes =
      std::string(R"({"ticker":"AAA","date":"2024-01-10","price":2})").size() +
      std::string(R"({"ticker":"AAA","date":"2024-02-05","price":4})").size() +
      std::string(R"({"date":"2025-02-01","shares":5})").size() + 3;
  EXPECT_EQ(text(result), R"({"ok":true,"pricesRemoved":2,"sharesRemoved":1,"bytesFreed":)" +
                              std::to_string(bytes) + "}");
  EXPECT_EQ(json::stringMember(member("settings"), "marketHistoryThinnedBefore"), "2024-12-15");
  EXPECT_EQ(member("priceHistory").Size(), 5u);
}

} // namespace
} // namespace quorrel::operations::testing
