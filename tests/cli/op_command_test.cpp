// `quorrel op` as a script runs it: one operation on the household in a data directory.
#include "tests/support/run_quorrel.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>

namespace {

using quorrel::testing::CommandOutcome;

// Runs the `quorrel` command against a fresh data directory for each test and checks exit status,
// output and error text. The fixture makes the directory and pins the clock through QUORREL_NOW;
// op and run put --data-dir in front of what they are given. What one call stores, the next finds
// in that directory, so a test that needs a household sets it up with earlier calls. The statuses
// told apart are 0 for success, 1 for a refused operation and 2 for wrong usage.
class OpCommand : public ::testing::Test {
protected:
  OpCommand() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string,
    // and afterwards it holds the real directory name.
    std::string pattern = ::testing::TempDir() + "quorrel_op_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    setenv("QUORREL_NOW", "2026-12-15T08:30:00+02:00", 1);
  }
  ~OpCommand() override {
    unsetenv("QUORREL_NOW");
    // With an error_code, a failed removal is reported there instead of being thrown out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // The payload goes in single quotes, so it must hold none.
  CommandOutcome op(const std::string& resource, const std::string& payload) {
    // Only the payload is quoted; the resource goes in bare, so it must be a single plain word.
    return quorrel::testing::runQuorrel(dataDir() + " op " + resource + " '" + payload + "'", "");
  }
  CommandOutcome run(const std::string& arguments, const std::string& input = "") {
    return quorrel::testing::runQuorrel(dataDir() + " " + arguments, input);
  }
  // The `data` folder is not created by the fixture; it lies inside the temporary directory, so
  // removing that one clears both.
  std::string dataDir() const { return "--data-dir '" + (directory_ / "data").string() + "'"; }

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
  // The pinned 08:30 at +02:00 is 06:30 in UTC. The closing brace in the pattern also requires
  // createdAt to be the transaction's last member.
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
    // An empty expected error marks the malformed payload, whose message is checked only for a
    // fixed phrase.
    if (!test.error.empty())
      EXPECT_EQ(outcome.err, test.error);
    else
      EXPECT_NE(outcome.err.find("the payload is not JSON"), std::string::npos) << outcome.err;
  }
}

TEST_F(OpCommand, ReadsAPayloadOfDashFromStandardInput) {
  ASSERT_EQ(op("settings", R"({"homeCurrency":"USD","setupComplete":true})").status, 0);
  // A batch far beyond what one argument may hold.
  std::string batch = R"({"op":"createBatch","drafts":[)";
  constexpr int kDrafts = 3000;
  for (int at = 0; at < kDrafts; ++at) {
    if (at > 0) batch += ',';
    // The index at the end of the payee makes each draft different from the others.
    batch += R"({"type":"payment","method":"card","date":"2026-12-01","amount":"1.25",)"
             R"("category":"dining","payee":"Corner Café, a payee long enough to make the batch )"
             R"(larger than any single argument may be: )" +
             std::to_string(at) + R"("})";
  }
  batch += "]}";
  // Linux limits a single argument to 128 KiB, so a smaller batch would not show that standard
  // input is needed.
  ASSERT_GT(batch.size(), 128u * 1024u);
  CommandOutcome created = run("op transactions -", batch);
  ASSERT_EQ(created.status, 0) << created.err;
  // One createdAt is expected for each stored transaction, so counting them in the reply shows
  // whether a draft was dropped; each search starts one character past the last match.
  std::size_t stored = 0;
  for (std::size_t at = created.out.find(R"("createdAt")"); at != std::string::npos;
       at = created.out.find(R"("createdAt")", at + 1))
    ++stored;
  EXPECT_EQ(stored, static_cast<std::size_t>(kDrafts));

  // `quorrel post PATH -` reads its body the same way.
  CommandOutcome posted = run("post /api/transactions -", R"({"op":"create","type":"income",)"
                                                          R"("method":"card","date":"2026-12-02",)"
                                                          R"("amount":"40","category":"salary"})");
  ASSERT_EQ(posted.status, 0) << posted.err;
  EXPECT_TRUE(posted.out.starts_with("HTTP/1.1 200 OK\n")) << posted.out;
}

TEST_F(OpCommand, UsageErrorsExitWithStatusTwo) {
  const std::string cases[] = {"op", "op transactions", "--data-dir '' household", "nope",
                               "op --nope x y"};
  for (const std::string& arguments : cases) {
    // Called directly and not through run, which would put a --data-dir of its own in front of the
    // arguments.
    CommandOutcome outcome = quorrel::testing::runQuorrel(arguments, "");
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_EQ(outcome.out, "") << arguments;
    EXPECT_NE(outcome.err, "") << arguments;
  }
  CommandOutcome help = quorrel::testing::runQuorrel("op --help", "");
  EXPECT_EQ(help.status, 0);
  // Each name must start an indented help line and be followed by a space, so a mention inside a
  // sentence or a longer word does not count.
  for (const char* resource :
       {"transactions", "goals", "bills", "accounts", "holdings", "prices", "settings", "rules",
        "payees", "scenarios", "events", "import", "data"})
    EXPECT_NE(help.out.find(std::string("\n  ") + resource + " "), std::string::npos) << resource;
}

TEST_F(OpCommand, HouseholdPrintsWhatThePagesRead) {
  ASSERT_EQ(
      op("settings", R"({"homeCurrency":"EUR","setupComplete":true,"nickname":"Ana"})").status, 0);
  ASSERT_EQ(op("transactions", R"({"op":"create","type":"payment","method":"card",)"
                               R"("date":"2026-12-10","amount":"7","category":"dining"})")
                .status,
            0);
  CommandOutcome household = run("household");
  ASSERT_EQ(household.status, 0) << household.err;
  EXPECT_EQ(household.err, "");
  // Every member, in the household's order, one JSON object on one line.
  std::size_t last = 0;
  for (const char* member : {"transactions", "bills", "billPayments", "goals", "goalContributions",
                             "accounts", "transfers", "holdings", "snapshots", "priceHistory",
                             "settings", "userState", "scenarios", "events"}) {
    // The quotes and the colon make the match exact, so `settings` as a value or `goals` as part
    // of a longer name is not taken for the member.
    const std::size_t at = household.out.find(std::string("\"") + member + "\":");
    ASSERT_NE(at, std::string::npos) << member;
    EXPECT_GT(at, last) << member;
    last = at;
  }
  EXPECT_TRUE(household.out.starts_with(R"({"transactions":[{"id":")")) << household.out;
  EXPECT_TRUE(household.out.ends_with("}\n"));
  // Together with the check on the ending, a count of one proves that the only line break is the
  // final one.
  EXPECT_EQ(std::count(household.out.begin(), household.out.end(), '\n'), 1);
  // The person's view of the settings: the nickname is theirs, shown in `settings`.
  EXPECT_NE(household.out.find(R"("nickname":"Ana")"), std::string::npos);
  EXPECT_NE(household.out.find(R"("id":"sys-cash-EUR")"), std::string::npos);
}

} // namespace
