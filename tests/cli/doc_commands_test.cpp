// `quorrel doc migrate` as a person or a script runs it.
#include "tests/support/run_quorrel.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

using quorrel::testing::CommandOutcome;

// Feeds text to `doc migrate` on standard input and checks the exit status and both output
// streams: a document comes back with its unknown members and an added cash account, while other
// text gives status 1.
CommandOutcome runMigrate(const std::string& input) {
  return quorrel::testing::runQuorrel("doc migrate", input);
}

TEST(DocMigrate, WritesTheMigratedDocument) {
  CommandOutcome outcome = runMigrate(R"({"version":3,"custom":{"kept":true}})");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find(R"("custom":{"kept":true})"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find(R"("id":"sys-cash-USD")"), std::string::npos) << outcome.out;
}

TEST(DocMigrate, RefusesTextThatIsNotADocument) {
  // The first and third are not JSON at all; the array and the bare string are JSON, but not an
  // object.
  for (const char* input : {"{\"version\":", "[1,2]", "", "\"text\""}) {
    CommandOutcome outcome = runMigrate(input);
    EXPECT_EQ(outcome.status, 1) << input;
    EXPECT_EQ(outcome.out, "") << input;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
}

} // namespace
