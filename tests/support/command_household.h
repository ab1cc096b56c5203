// A test household in a data directory of its own, driven through the built `quorrel` executable
// with the clock pinned: `run` passes the data directory, `op` asserts the operation succeeded.
#pragma once

#include "tests/support/run_quorrel.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <stdlib.h>
#include <string>

namespace quorrel::testing {

class CommandHousehold : public ::testing::Test {
protected:
  explicit CommandHousehold(const std::string& now = "2026-12-15T09:00:00+00:00") {
    std::string pattern = ::testing::TempDir() + "quorrel_household_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    setenv("QUORREL_NOW", now.c_str(), 1);
  }
  ~CommandHousehold() override {
    unsetenv("QUORREL_NOW");
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  CommandOutcome run(const std::string& arguments) {
    return runQuorrel("--data-dir '" + directory_.string() + "' " + arguments, "");
  }
  // The payload goes in single quotes, so it must hold none.
  void op(const std::string& resource, const std::string& payload) {
    const CommandOutcome done = run("op " + resource + " '" + payload + "'");
    ASSERT_EQ(done.status, 0) << done.err;
  }

  std::filesystem::path directory_;
};

} // namespace quorrel::testing
