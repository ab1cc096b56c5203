// `quorrel report accounts` and `quorrel report payoff` as a script runs them.
#include "tests/support/run_quorrel.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

using quorrel::testing::CommandOutcome;

// Runs the command line program against a throwaway data directory and compares its exit status,
// standard output and error text. The fixture creates the directory and fixes the clock through
// the environment. Successive runs in one test share stored data, so `op` commands can build up
// what `report accounts` then prints. The payoff report gets all its figures as arguments and
// needs no such setup.
class AccountReports : public ::testing::Test {
protected:
  AccountReports() {
    std::string pattern = ::testing::TempDir() + "quorrel_reports_XXXXXX";
    // mkdtemp needs the six X's at the end of the pattern and writes the real name over them, so
    // the string's own writable buffer is passed.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    // The payoff dates count from this moment, so changing it moves each debtFree month expected
    // below.
    setenv("QUORREL_NOW", "2026-12-15T08:30:00+02:00", 1);
  }
  ~AccountReports() override {
    unsetenv("QUORREL_NOW");
    // The error code overload keeps a failed removal from throwing out of a destructor, which
    // would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  CommandOutcome run(const std::string& arguments) {
    // The arguments are appended as they stand, so a caller must put its own quotes around JSON.
    return quorrel::testing::runQuorrel(
        "--data-dir '" + (directory_ / "data").string() + "' " + arguments, "");
  }

  std::filesystem::path directory_;
};

TEST_F(AccountReports, PayoffPrintsTheProjection) {
  struct Case {
    const char* arguments;
    const char* output;
  };
  // With 12% APR, 1% is added each month and 100 + 100 is paid: 1000 falls to 810, 618.10, 424.28,
  // 228.52 and 30.81, and the sixth payment clears it with 31.12 of interest. At 24%, the first
  // month's interest is 1000 × 0.02 = 20, the whole payment, so the debt does not shrink.
  const Case cases[] = {
      {"--owed 1000 --apr 0 --payment 100",
       R"({"months":10,"interest":0,"debtFree":"2027-10","feasible":true,"years":[{"year":1,"principal":1000,"interest":0,"balanceLeft":0}]})"},
      {"--owed 1000 --apr 24 --payment 20",
       R"({"months":1200,"interest":20,"debtFree":null,"feasible":false,"years":[]})"},
      {"--owed 1000 --apr 12 --payment 100 --extra 100",
       R"({"months":6,"interest":31.12,"debtFree":"2027-06","feasible":true,"years":[{"year":1,"principal":1000,"interest":31.12,"balanceLeft":0}]})"},
      // A century of payments is too long for a table by year.
      {"--owed 1200 --apr 0 --payment 1",
       R"({"months":1200,"interest":0,"debtFree":"2126-12","feasible":true,"years":[]})"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = run(std::string("report payoff ") + c.arguments);
    EXPECT_EQ(outcome.status, 0) << c.arguments << outcome.err;
    EXPECT_EQ(outcome.out, std::string(c.output) + "\n") << c.arguments;
  }
  const CommandOutcome negative = run("report payoff --owed -5 --apr 1 --payment 1");
  EXPECT_EQ(negative.status, 1);
  // A refused value leaves standard output empty, so a script can't mistake the message for a
  // result.
  EXPECT_EQ(negative.out, "");
  EXPECT_EQ(negative.err, "quorrel report payoff: --owed must be zero or a positive number\n");
  // Leaving out --apr is an error and is not read as a rate of 0.
  EXPECT_NE(run("report payoff --owed 5 --payment 1").status, 0);
}

TEST_F(AccountReports, AccountsPrintsRowsWithTheirGroupsAndTheTotals) {
  ASSERT_EQ(run(R"(op settings '{"setupComplete":true,"foreignCurrency":"EUR","defaultRate":1.1}')")
                .status,
            0);
  ASSERT_EQ(
      run(R"(op accounts '{"op":"create","kind":"bank","name":"Checking","openingBalance":100,"currency":"USD","institutionName":"Chase"}')")
          .status,
      0);
  // The 40 owed is entered as a positive number and reported as -40. The institution differs from
  // the bank's in case and by a trailing space, yet both rows must get the group Chase.
  ASSERT_EQ(
      run(R"(op accounts '{"op":"create","kind":"card","name":"Card","openingBalance":40,"currency":"USD","institutionName":"chase "}')")
          .status,
      0);
  ASSERT_EQ(
      run(R"(op accounts '{"op":"create","kind":"savings","name":"Sparen","openingBalance":10,"currency":"EUR"}')")
          .status,
      0);
  const CommandOutcome outcome = run("report accounts");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::string& out = outcome.out;
  EXPECT_NE(
      out.find(
          R"({"id":"sys-cash-USD","name":"USD - Cash","kind":"cash","balance":0,"nativeBalance":0,"group":"Cash","active":true})"),
      std::string::npos)
      << out;
  // The match starts at the name because the id before it is made when the account is created.
  EXPECT_NE(
      out.find(
          R"("name":"Checking","kind":"bank","balance":100,"nativeBalance":100,"group":"Chase","active":true})"),
      std::string::npos)
      << out;
  EXPECT_NE(
      out.find(
          R"("name":"Card","kind":"card","balance":-40,"nativeBalance":-40,"group":"Chase","active":true})"),
      std::string::npos)
      << out;
  // 10 euros at the default rate of 1.1 give a balance of 11, while nativeBalance stays in euros.
  // Without an institution the group is null.
  EXPECT_NE(
      out.find(
          R"("name":"Sparen","kind":"savings","balance":11,"nativeBalance":10,"group":null,"active":true})"),
      std::string::npos)
      << out;
  // Liquid is 0 + 100 + 11 = 111. The card counts as 40 of liabilities and isn't taken off the
  // assets, so net is 111 - 40 = 71.
  EXPECT_NE(
      out.find(
          R"("totals":{"liquid":111,"invested":0,"otherAssets":0,"assets":111,"liabilities":40,"net":71}})"),
      std::string::npos)
      << out;
}

} // namespace
