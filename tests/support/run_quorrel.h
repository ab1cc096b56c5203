// Runs the built `quorrel` executable as a script would: arguments, standard input, status,
// standard output and standard error.
#pragma once

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quorrel::testing {

struct CommandOutcome {
  int status;
  std::string out;
  std::string err;
};

inline std::string readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each run gets files of its own: ctest runs the tests of one file side by side.
inline CommandOutcome runQuorrel(const std::string& arguments, const std::string& input) {
  static int runs = 0;
  const std::string base = ::testing::TempDir() + "quorrel_run_" + std::to_string(getpid()) + "_" +
                           std::to_string(++runs);
  std::ofstream(base + ".in", std::ios::binary) << input;
  const std::string command = std::string(QUORREL_EXECUTABLE) + " " + arguments + " < " + base +
                              ".in > " + base + ".out 2> " + base + ".err";
  const int raw = std::system(command.c_str());
  CommandOutcome outcome{WEXITSTATUS(raw), readWholeFile(base + ".out"),
                         readWholeFile(base + ".err")};
  for (const char* suffix : {".in", ".out", ".err"})
    std::remove((base + suffix).c_str());
  return outcome;
}

} // namespace quorrel::testing
