// `quorrel op` as a script runs it: one operation on the household in a data directory.
#include "tests/support/run_quorrel.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

using quorrel::testing::CommandOutcome;

class OpCommand : public ::testing::Test {
protected:
  OpCommand() {
    std::string pattern = ::testing::TempDir() + "quorrel_op_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    setenv("QUORREL_NOW", "2026-12-15T08:30:00+02:00", 1);
  }
  ~OpCommand() override {
    unsetenv("QUORREL_NOW");
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // The payload goes in single quotes, so it must hold none.
  CommandOutcome op(const std::string& resource, const std::string& payload) {
    return quorrel::testing::runQuorrel("--data-dir '" + (directory_ / "data").string() + "' op " +
                                            resource + " '" + payload + "'",
                                        "");
  }

  std::filesystem::path directory_;
};

TEST_F(OpCommand, PrintsTheResultAndKeepsTheChange) {
  CommandOutcome created = op(
      "transactions",
      R"({"op":"create","type":"payment","method":"card","date":"2026-12-15","amount":"12.5","category":"groceries"})");
  ASSERT_EQ(created.status, 0) << created.err;
  EXPECT_EQ(created.err, "");
  EXPECT_NE(created.out.find(R"("ok":true,"transaction":{"id":")"), std::string::npos)
      << created.out;
  EXPECT_NE(created.out.find(R"("createdAt":"2026-12-15T06:30:00.000Z"})"), std::string::npos);

  // The next run sees it: the home currency can no longer change.
  CommandOutcome refused = op("settings", R"({"homeCurrency":"EUR"})");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(
      refused.err,
      "Cannot change the home currency once transactions, bills, accounts, or goals exist.\n");
}

TEST_F(OpCommand, FailuresGoToStandardErrorWithStatusOne) {
  struct Case {
    std::string resource, payload, error;
  };
  const Case cases[] = {
      {"nowhere", "{}", "Unknown resource: nowhere.\n"},
      {"transactions", R"({"op":"delete","id":"gone"})", "Transaction not found.\n"},
      {"transactions", "{not json", ""},
      {"transactions", "[1]", "quorrel op: the payload must be a JSON object\n"},
  };
  for (const Case& test : cases) {
    CommandOutcome outcome = op(test.resource, test.payload);
    EXPECT_EQ(outcome.status, 1) << test.payload;
    EXPECT_EQ(outcome.out, "") << test.payload;
    if (!test.error.empty())
      EXPECT_EQ(outcome.err, test.error);
    else
      EXPECT_NE(outcome.err.find("the payload is not JSON"), std::string::npos) << outcome.err;
  }
}

} // namespace
