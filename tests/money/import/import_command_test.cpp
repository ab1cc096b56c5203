// `quorrel import preview|commit` run as a script would.
#include "support/run_quorrel.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using quorrel::testing::runQuorrel;

// Gives each test a fresh data directory holding a USD household with one bank account, set up
// through the command itself. The commands of a test are joined by that directory, so a later run
// can check what an earlier one stored.
class ImportCommand : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the test name does the
    // same for tests within one process.
    directory_ = ::testing::TempDir() + "quorrel_import_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(directory_);
    run("op settings '{\"homeCurrency\":\"USD\",\"setupComplete\":true}'");
    run("op accounts '{\"op\":\"create\",\"name\":\"Everyday\",\"kind\":\"bank\","
        "\"openingBalance\":0,\"currency\":\"USD\"}'");
    const std::string household = run("household").out;
    // The id stands before the name in the account's object, so the search runs backwards from the
    // name to the nearest id. Adding 6 skips the characters "id":" and the value ends at the next
    // quote.
    const std::size_t at = household.find("\"name\":\"Everyday\"");
    const std::size_t id = household.rfind("\"id\":\"", at);
    account_ = household.substr(id + 6, household.find('"', id + 6) - id - 6);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  quorrel::testing::CommandOutcome run(const std::string& arguments) {
    return runQuorrel("--data-dir " + directory_ + " " + arguments, "");
  }
  static std::string fixture(const std::string& name) {
    return std::string(QUORREL_IMPORT_FIXTURES) + "/" + name;
  }

  std::string directory_;
  std::string account_;
};

TEST_F(ImportCommand, PreviewPrintsTheReviewAndStoresNothing) {
  const auto preview = run("import preview " + fixture("split_debit_credit.csv"));
  ASSERT_EQ(preview.status, 0) << preview.err;
  EXPECT_TRUE(preview.out.starts_with(
      R"({"format":"csv","layout":{"delimiter":"comma","dateFormat":"MM/DD/YYYY","decimalMark":".","encoding":"utf-8",)"))
      << preview.out;
  // The withdrawal of 25.1 becomes a negative amount, and the import key joins the date, that
  // signed amount and the description in lower case.
  EXPECT_NE(
      preview.out.find(
          R"({"date":"2024-01-02","description":"Corner Market","amount":-25.1,"currency":"USD","payee":"","fitId":"","pending":false,"importKey":"csv:2024-01-02|-25.1|corner market","duplicate":false,"probableDuplicate":false,"counterpartTransfer":false,"unknownCurrency":false,"include":true,"category":"other"})"),
      std::string::npos);
  EXPECT_NE(
      preview.out.find(
          R"("unreadable":[{"line":6,"reason":"no amount"}],"balance":{"amount":2434.9,"date":"2024-01-09"}})"),
      std::string::npos);
  EXPECT_EQ(run("household").out.find("Corner Market"), std::string::npos);
}

TEST_F(ImportCommand, CommitThenEveryRowIsADuplicate) {
  const auto commit =
      run("import commit " + fixture("sgml_unclosed.ofx") + " --account " + account_);
  ASSERT_EQ(commit.status, 0) << commit.err;
  EXPECT_EQ(commit.out,
            "{\"ok\":true,\"created\":3,\"skipped\":0,\"reconciled\":true,\"superseded\":0}\n");
  const auto preview =
      run("import preview " + fixture("sgml_unclosed.ofx") + " --account " + account_);
  // The first check alone would also pass on a preview without rows; the second proves that there
  // are some.
  EXPECT_EQ(preview.out.find("\"duplicate\":false"), std::string::npos);
  EXPECT_NE(preview.out.find("\"duplicate\":true"), std::string::npos);
}

TEST_F(ImportCommand, RefusalsAreOneLineAndStoreNothing) {
  // The path lies beside directory_, not in it, so TearDown does not remove it and the test does.
  // The inner block closes the stream before the command reads the file.
  const std::string empty = directory_ + "-empty.csv";
  { std::ofstream(empty) << ""; }
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"import preview " + empty, "No transactions were found in that file.\n"},
      {"import preview " + fixture("two_statements.ofx"),
       "That file holds 2 statements; import them one at a time, each into its own account, with "
       "--statement 1 to 2.\n"},
      {"import commit " + fixture("sgml_unclosed.ofx") + " --account nope",
       "There is no account with the id nope.\n"},
  };
  for (const auto& [arguments, message] : cases) {
    const auto outcome = run(arguments);
    EXPECT_EQ(outcome.status, 1) << arguments;
    EXPECT_EQ(outcome.err, message);
    EXPECT_EQ(outcome.out, "");
  }
  std::filesystem::remove(empty);
  // A missing option ends with status 2, apart from the status 1 of a refused import.
  EXPECT_EQ(run("import commit " + fixture("sgml_unclosed.ofx")).status,
            2); // --account is required
  // The option counts from 1, so 2 picks the second statement, and naming one lifts the refusal
  // tested above.
  const auto second = run("import preview " + fixture("two_statements.ofx") + " --statement 2");
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.out.find("Interest paid"), std::string::npos);
}

} // namespace
