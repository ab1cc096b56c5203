// `quorrel report find` as a script runs it: the matches with their count and total as JSON, and
// one line with status 1 for a bad date, type or amount.
#include "tests/support/run_quorrel.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

using quorrel::testing::CommandOutcome;
using quorrel::testing::runQuorrel;

// Runs the report command against a fresh data directory and checks its status, output and error
// text. The constructor makes the directory and sets QUORREL_NOW, payment stores entries through
// the op command, and run puts the same --data-dir before whatever arguments a test gives. The
// destructor undoes both.
class FindReport : public ::testing::Test {
protected:
  FindReport() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which is then
    // kept as the path.
    std::string pattern = ::testing::TempDir() + "quorrel_find_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    setenv("QUORREL_NOW", "2026-03-01T09:00:00+00:00", 1);
  }
  ~FindReport() override {
    unsetenv("QUORREL_NOW");
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  CommandOutcome run(const std::string& arguments) {
    return runQuorrel("--data-dir '" + directory_.string() + "' " + arguments, "");
  }
  void payment(const char* type, int amount, const char* payee) {
    const CommandOutcome done =
        run(std::string("op transactions '{\"op\":\"create\",\"type\":\"") + type +
            "\",\"method\":\"card\",\"amount\":" + std::to_string(amount) +
            ",\"date\":\"2026-02-20\",\"payee\":\"" + payee + "\",\"category\":\"groceries\"}'");
    // A failed ASSERT returns from this helper alone; the test itself goes on.
    ASSERT_EQ(done.status, 0) << done.err;
  }
  std::filesystem::path directory_;
};

TEST_F(FindReport, MatchesCountAndTotal) {
  payment("payment", 40, "Fresh Market");
  payment("income", 1000, "Acme");
  const CommandOutcome found = run("report find --q market --from 2026-02-01 --type spent");
  ASSERT_EQ(found.status, 0) << found.err;
  EXPECT_NE(found.out.find(R"("count":1,"total":-40,"items":[{"kind":"txn")"), std::string::npos)
      << found.out;
  EXPECT_NE(found.out.find(R"("date":"2026-02-20","type":"payment","signedValue":-40,"size":40})"),
            std::string::npos)
      << found.out;
  // Equal bounds work because both ends are included: 1000 stays and 40 goes.
  const CommandOutcome all = run("report find --max 1000 --min 1000");
  EXPECT_NE(all.out.find(R"("count":1,"total":1000)"), std::string::npos) << all.out;
}

TEST_F(FindReport, BadOptionsAreOneLineAndStatusOne) {
  // 30 February is no date, the type word is spent rather than spending, and an amount bound
  // cannot be negative.
  for (const char* arguments :
       {"report find --from 2026-02-30", "report find --type spending", "report find --min -1"}) {
    const CommandOutcome refused = run(arguments);
    EXPECT_EQ(refused.status, 1) << arguments;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_TRUE(refused.out.empty()) << arguments;
  }
}

} // namespace
