// `quorrel doc migrate` as a person or a script runs it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each run has files of its own: ctest runs tests of this file side by side.
Outcome runMigrate(const std::string& input) {
  static int runs = 0;
  const std::string base = ::testing::TempDir() + "migrate_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                           std::to_string(++runs);
  std::ofstream(base + ".in") << input;
  const std::string command = std::string(QUORREL_EXECUTABLE) + " doc migrate < " + base +
                              ".in > " + base + ".out 2> " + base + ".err";
  const int raw = std::system(command.c_str());
  return {WEXITSTATUS(raw), slurp(base + ".out"), slurp(base + ".err")};
}

TEST(DocMigrate, WritesTheMigratedDocument) {
  Outcome outcome = runMigrate(R"({"version":3,"custom":{"kept":true}})");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find(R"("custom":{"kept":true})"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find(R"("id":"sys-cash-USD")"), std::string::npos) << outcome.out;
}

TEST(DocMigrate, RefusesTextThatIsNotADocument) {
  for (const char* input : {"{\"version\":", "[1,2]", "", "\"text\""}) {
    Outcome outcome = runMigrate(input);
    EXPECT_EQ(outcome.status, 1) << input;
    EXPECT_EQ(outcome.out, "") << input;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
}

} // namespace
