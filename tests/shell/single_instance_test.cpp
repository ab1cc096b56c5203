// One window per data directory: a later start on the same directory gets the open window to
// come forward and leaves; other directories, and a directory whose window has gone, open anew.
#include "shell/single_instance.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using quorrel::shell::claimWindow;
using quorrel::shell::WindowClaim;
using quorrel::shell::WindowClaimOutcome;
using quorrel::shell::WindowInstance;

// Plays both the open window and the later start inside one process. The first claim keeps its
// instance alive, a later claim on the same directory blocks until it is answered or its time runs
// out, and `answerRequests` stands in for the main loop between them. Where both sides must act at
// once, the later claim runs through `std::async`. The instance's lifetime matters throughout:
// destroying it is what frees the directory for another claim.
class SingleInstance : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and test name keep tests that run side by side out of each other's
    // directories.
    root = std::filesystem::path(::testing::TempDir()) /
           ("quorrel-instance-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  // Answers every later start that asks within `window`, as the main loop would.
  static int answerRequests(WindowInstance& instance, std::chrono::milliseconds window) {
    int answered = 0;
    const auto until = std::chrono::steady_clock::now() + window;
    // Keeps listening for the whole time even after an answer, so a second request from the same
    // start would be counted too.
    while (std::chrono::steady_clock::now() < until) {
      pollfd ready{instance.requestSocket(), POLLIN, 0};
      // The short wait lets the deadline be checked about every 20 ms; a timeout or an interrupted
      // poll just goes round again.
      if (poll(&ready, 1, 20) <= 0) continue;
      // One readiness may stand for several waiting requests, so all are taken before polling
      // again.
      while (auto request = instance.nextRequest()) {
        request->confirm();
        ++answered;
      }
    }
    return answered;
  }

  std::filesystem::path root;
};

TEST_F(SingleInstance, ALaterStartOnTheSameDirectoryIsAnsweredAndLeaves) {
  // `data` does not exist yet; the claim has to create it, which is checked below.
  WindowClaim first = claimWindow(root / "data", 1s);
  ASSERT_EQ(first.outcome, WindowClaimOutcome::First);
  ASSERT_GE(first.instance->requestSocket(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(root / "data"));

  // The same directory by another name: a trailing slash, a symbolic link.
  std::filesystem::create_directory_symlink(root / "data", root / "link");
  for (const auto& path : {root / "data/", root / "link"}) {
    // The async policy is needed: a deferred task would never report ready, and the loop below
    // would not end.
    auto later = std::async(std::launch::async, [&] { return claimWindow(path, 10s).outcome; });
    int answered = 0;
    while (later.wait_for(0ms) != std::future_status::ready)
      answered += answerRequests(*first.instance, 50ms);
    EXPECT_EQ(later.get(), WindowClaimOutcome::Presented) << path;
    // One start makes one request, however many 50 ms rounds it takes to come back.
    EXPECT_EQ(answered, 1) << path;
  }
}

TEST_F(SingleInstance, AWindowThatDoesNotAnswerLeavesTheLaterStartUnanswered) {
  WindowClaim first = claimWindow(root, 1s);
  ASSERT_EQ(first.outcome, WindowClaimOutcome::First);
  const auto started = std::chrono::steady_clock::now();
  // `first` still holds the directory but nobody takes its requests, so the claim must use up its
  // 300 ms before giving up.
  EXPECT_EQ(claimWindow(root, 300ms).outcome, WindowClaimOutcome::Unanswered);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
}

TEST_F(SingleInstance, AWindowGoingAwayHandsTheDirectoryToTheLaterStart) {
  WindowClaim first = claimWindow(root, 1s);
  ASSERT_EQ(first.outcome, WindowClaimOutcome::First);
  // The window has closed: no more answers, the lock still held while the process ends.
  first.instance->stopListening();
  auto later = std::async(std::launch::async, [&] { return claimWindow(root, 10s); });
  // Gives the later start time to find the directory still held, so that it has to wait for the
  // handover rather than simply arriving first.
  std::this_thread::sleep_for(200ms);
  // Releases the directory well inside the later start's ten seconds, so that start becomes the
  // first one.
  first.instance.reset();
  const WindowClaim second = later.get();
  EXPECT_EQ(second.outcome, WindowClaimOutcome::First);
  EXPECT_NE(second.instance, nullptr);
}

TEST_F(SingleInstance, OtherDirectoriesEachHaveTheirOwnWindow) {
  WindowClaim one = claimWindow(root / "one", 1s);
  WindowClaim two = claimWindow(root / "two", 1s);
  EXPECT_EQ(one.outcome, WindowClaimOutcome::First);
  EXPECT_EQ(two.outcome, WindowClaimOutcome::First);
  // Only `one` is given up; `two` stays held and must not stand in the way.
  one.instance.reset();
  EXPECT_EQ(claimWindow(root / "one", 1s).outcome, WindowClaimOutcome::First);
}

TEST_F(SingleInstance, ADirectoryThatCannotHoldTheLockIsLeftToStorageToReport) {
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // claim.
  std::ofstream(root / "file") << "not a directory";
  EXPECT_EQ(claimWindow(root / "file", 1s).outcome, WindowClaimOutcome::Unguarded);
  // A path below a plain file cannot be created as a directory either.
  EXPECT_EQ(claimWindow(root / "file" / "below", 1s).outcome, WindowClaimOutcome::Unguarded);
}

} // namespace
