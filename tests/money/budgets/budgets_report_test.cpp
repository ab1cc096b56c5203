// `quorrel report budgets` and `quorrel report spending` as a script runs them: the month's rows
// and sums as JSON, and one line with status 1 for a bad month.
#include "client/core/json.h"
#include "client/core/json_access.h"
#include "tests/support/run_quorrel.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

using quorrel::testing::CommandOutcome;
using quorrel::testing::runQuorrel;
namespace json = quorrel::json;

// Runs the quorrel command against a new temporary data directory for each test. The constructor
// makes that directory and pins QUORREL_NOW to 15 December 2026. A test stores payments with pay()
// or settings with an op command, then reads a report in a later run. The directory is what
// carries data from one run to the next, so a test must write before it reports.
class BudgetsReport : public ::testing::Test {
protected:
  BudgetsReport() {
    // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
    // writable string that ends in them.
    std::string pattern = ::testing::TempDir() + "quorrel_budgets_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    setenv("QUORREL_NOW", "2026-12-15T09:00:00+00:00", 1);
  }
  ~BudgetsReport() override {
    unsetenv("QUORREL_NOW");
    // With an error_code, remove_all reports a failed removal there instead of throwing, and an
    // exception leaving a destructor would end the whole test program.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  CommandOutcome run(const std::string& arguments) {
    return runQuorrel("--data-dir '" + directory_.string() + "' " + arguments, "");
  }
  void pay(const std::string& category, double amount, const std::string& date,
           const std::string& extra = "") {
    // The pieces are pasted into the JSON unescaped. A non-empty extra must therefore start with a
    // comma and hold complete members, because it lands right after the date.
    const CommandOutcome done =
        run(R"(op transactions '{"op":"create","type":"payment","method":"card","category":")" +
            category + R"(","amount":)" + json::numberToString(amount) +
            R"(,"currency":"USD","date":")" + date + "\"" + extra + "}'");
    // A failed ASSERT returns from pay() only: the calling test carries on without the payment.
    ASSERT_EQ(done.status, 0) << done.err;
  }

  std::filesystem::path directory_;
};

TEST_F(BudgetsReport, SpendingSumsEveryWayWithTypicalAndExpected) {
  pay("groceries", 100, "2026-12-04",
      R"(,"tags":["trip"],"splits":[{"category":"groceries","amount":60},{"category":"home","amount":40}])");
  pay("dining", 40, "2026-07-04");
  pay("dining", 60, "2026-10-04");
  pay("fuel", 5, "2026-06-01");
  const CommandOutcome out = run("report spending --month 2026-12");
  ASSERT_EQ(out.status, 0) << out.err;
  const json::Document report = json::parse(out.out);
  EXPECT_EQ(json::stringMember(report, "month"), "2026-12");
  EXPECT_EQ(json::numberMember(report, "total"), 100);
  EXPECT_EQ(json::stringify(report["byCategory"]), R"({"groceries":60,"home":40})");
  EXPECT_EQ(json::stringify(report["byTag"]), R"({"trip":100})");
  EXPECT_EQ(json::stringify(report["byMethod"]), R"({"card":100})");
  EXPECT_EQ(json::stringify(report["byAccount"]), R"({"Unassigned":100})");
  EXPECT_TRUE(report["byGroup"].IsObject());
  // The fuel payment makes the history start in June, so the averages run over six months, June to
  // November: dining is (40 + 60) / 6 = 16.67, and expected is (40 + 60 + 5) / 6 = 17.5.
  EXPECT_EQ(json::numberMember(report["typical"], "dining"), 16.67);
  EXPECT_EQ(json::numberMember(report, "expected"), 17.5);
}

TEST_F(BudgetsReport, BudgetRowsCarryEveryField) {
  pay("dining", 80, "2026-10-03");
  pay("dining", 130, "2026-11-03");
  const CommandOutcome set =
      run(R"(op settings '{"budgets":{"dining":100},"budgetRollover":{"dining":true}}')");
  ASSERT_EQ(set.status, 0) << set.err;
  const CommandOutcome out = run("report budgets --month 2026-12");
  ASSERT_EQ(out.status, 0) << out.err;
  const json::Document report = json::parse(out.out);
  EXPECT_EQ(json::stringMember(report, "month"), "2026-12");
  ASSERT_EQ(report["rows"].Size(), 1u);
  // History starts in October here, so typical is (80 + 130) / 2 = 105. October leaves 20 of its
  // 100 and November goes 30 over, which carries -10 into December and lowers the effective budget
  // to 90. Comparing the text also fixes the order of the members.
  EXPECT_EQ(json::stringify(report["rows"][0]),
            R"({"category":"dining","expected":90,"actual":0,"bill":0,"budget":100,)"
            R"("budgeted":true,"typical":105,"kind":"budget","carryover":-10,"effective":90})");
}

TEST_F(BudgetsReport, BadMonthIsOneLineAndStatus1) {
  for (const char* arguments :
       {"report budgets --month 2026-13", "report spending --month 12-2026"}) {
    const CommandOutcome out = run(arguments);
    EXPECT_EQ(out.status, 1) << arguments;
    EXPECT_TRUE(out.out.empty()) << arguments;
    EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
  }
}

} // namespace
