// Device authentication as the client sees it: normalised answers, the quiet period after a
// prompt, the owner check and the gated owner check with its single flight.
#include "client/core/clock.h"
#include "client/platform/device_authentication.h"
#include "tests/platform/fake_shell.h"

#include <algorithm>
#include <asio/detached.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace quorrel::platform;
using quorrel::testing::FakeShell;
using quorrel::testing::runTask;

// Drives DeviceAuthentication and OwnerGate against a scripted shell, with time pinned to this
// moment in milliseconds. The shell's answers are normalised, ownerCheck() turns availability and
// prompt into yes or no, and the gate decides from the session whether that check is needed. A
// scripted answer beginning with an exclamation mark makes the call fail, and the last answer of a
// list serves later calls too. Tests with a held prompt poll the io context, look at the state,
// then release the prompt and run to the end.
constexpr std::int64_t start = 1'765'000'000'000;

// A method has to be one of the known lower-case names, or the whole answer falls back to the
// empty value. Available takes the JSON value true, not a string or a 1, and the method none
// cannot be available whatever the answer claims.
TEST(DeviceAuthentication, AvailabilityAnswersAreNormalised) {
  const struct {
    const char* answer;
    Availability availability;
  } cases[] = {
      {R"({"available":true,"method":"password"})", {true, "password"}},
      {R"({"method":"touch","available":true})", {true, "touch"}},
      {R"({"available":false,"method":"password"})", {false, "password"}},
      {R"({"available":"true","method":"face"})", {false, "face"}},
      {R"({"available":1,"method":"face"})", {false, "face"}},
      {R"({"method":"screen-lock"})", {false, "screen-lock"}},
      {R"({"available":true,"method":"none"})", {false, "none"}},
      {R"({"available":true,"method":"iris"})", {}},
      {R"({"available":true,"method":"Password"})", {}},
      {R"({"available":true})", {}},
      {R"(["password"])", {}},
      {"not json", {}},
  };
  for (const auto& item : cases)
    EXPECT_EQ(normaliseAvailability(item.answer), item.availability) << item.answer;
}

// Just the exact JSON string counts as a pass. Other capitals, an object, a boolean or text that
// is not JSON become Failed, so a garbled answer does not prove the owner.
TEST(DeviceAuthentication, AuthenticationAnswersAreNormalised) {
  const struct {
    const char* answer;
    AuthResult result;
  } cases[] = {
      {R"("passed")", AuthResult::Passed}, {R"("cancelled")", AuthResult::Cancelled},
      {R"("failed")", AuthResult::Failed}, {R"("unavailable")", AuthResult::Unavailable},
      {R"("PASSED")", AuthResult::Failed}, {R"({"result":"passed"})", AuthResult::Failed},
      {"true", AuthResult::Failed},        {"passed", AuthResult::Failed},
  };
  for (const auto& item : cases)
    EXPECT_EQ(normaliseAuthResult(item.answer), item.result) << item.answer;
}

class DeviceAuth : public ::testing::Test {
protected:
  // The order of the members matters: the shell uses io, deviceAuth the shell, and pinned the
  // clock.
  asio::io_context io;
  FakeShell shell{io};
  DeviceAuthentication deviceAuth{&shell};
  quorrel::PinnedClock clock{start, 0};
  quorrel::ScopedClock pinned{clock};
};

TEST_F(DeviceAuth, AskTheShellAndTurnFailuresIntoAnswers) {
  // The second answer is a failing call. Availability then falls back to its empty value and
  // authenticate to Failed, and no exception comes out.
  shell.answer("device_auth_availability", {R"({"available":true,"method":"password"})", "!gone"});
  EXPECT_EQ(runTask(io, deviceAuth.availability()), (Availability{true, "password"}));
  EXPECT_EQ(runTask(io, deviceAuth.availability()), Availability{});
  shell.answer("device_auth_authenticate", {R"("passed")", "!gone"});
  EXPECT_EQ(runTask(io, deviceAuth.authenticate("unlock your finances")), AuthResult::Passed);
  EXPECT_EQ(runTask(io, deviceAuth.authenticate("unlock your finances")), AuthResult::Failed);
  // Index 2 is the first authentication, after two availability questions.
  EXPECT_EQ(shell.asked[2], R"(device_auth_authenticate {"reason":"unlock your finances"})");
}

TEST_F(DeviceAuth, APlainBrowserHasNothingToAuthenticateWith) {
  DeviceAuthentication browser(nullptr);
  EXPECT_EQ(runTask(io, browser.availability()), (Availability{false, "none"}));
  EXPECT_EQ(runTask(io, browser.authenticate("export your data")), AuthResult::Unavailable);
  // Busy right after the call, though there was no shell to show a prompt.
  EXPECT_TRUE(browser.busy());
}

TEST_F(DeviceAuth, StaysBusyForTheQuietPeriodAfterAPrompt) {
  EXPECT_FALSE(deviceAuth.busy());
  shell.answer("device_auth_authenticate", {R"("cancelled")"});
  runTask(io, deviceAuth.authenticate("turn on the app lock"));
  EXPECT_TRUE(deviceAuth.busy(start + 1499));
  EXPECT_FALSE(deviceAuth.busy(start + 1501));
  // Of the 1,500 ms, 500 are left, and one more puts the next look just past the end.
  EXPECT_EQ(deviceAuth.nextLook(start + 1000), std::chrono::milliseconds(501));
  EXPECT_EQ(deviceAuth.nextLook(start + 1500), std::nullopt);
}

TEST_F(DeviceAuth, LooksAgainEvery200MillisecondsWhileAPromptIsOpen) {
  shell.answer("device_auth_authenticate", {R"("passed")"});
  shell.holdPrompts();
  // Started without waiting for it, since runTask could not finish while the prompt is held.
  asio::co_spawn(io, deviceAuth.authenticate("export your data"), asio::detached);
  io.poll();
  EXPECT_TRUE(deviceAuth.busy(start + 60'000));
  EXPECT_EQ(deviceAuth.nextLook(start + 60'000), std::chrono::milliseconds(200));
  // The quiet period counts from the closing of the prompt, not its opening: 5,000 + 1,500 =
  // 6,500.
  clock.advance(5000);
  shell.release();
  io.run();
  EXPECT_TRUE(deviceAuth.busy(start + 6499));
  EXPECT_FALSE(deviceAuth.busy(start + 6501));
}

// With nothing available the check passes without a prompt. Otherwise one prompt decides, except
// when it answers unavailable: availability is then asked again, and the check passes if the
// device no longer has a means of proof.
TEST_F(DeviceAuth, TheOwnerCheckPassesOnProofOrWhereThereIsNothingToProveWith) {
  const struct {
    const char* name;
    std::vector<std::string> availability;
    const char* authentication;
    bool passes;
    int prompts;
  } cases[] = {
      {"nothing to prove with", {R"({"available":false,"method":"password"})"}, "", true, 0},
      {"an unknown answer counts as nothing",
       {R"({"available":true,"method":"iris"})"},
       "",
       true,
       0},
      {"proven", {R"({"available":true,"method":"password"})"}, R"("passed")", true, 1},
      {"cancelled", {R"({"available":true,"method":"password"})"}, R"("cancelled")", false, 1},
      {"failed", {R"({"available":true,"method":"touch"})"}, R"("failed")", false, 1},
      {"a broken prompt", {R"({"available":true,"method":"touch"})"}, "!broken", false, 1},
      {"unavailable, and still there when asked again",
       {R"({"available":true,"method":"password"})"},
       R"("unavailable")",
       false,
       1},
      {"unavailable, and gone when asked again",
       {R"({"available":true,"method":"password"})", R"({"available":false,"method":"password"})"},
       R"("unavailable")",
       true,
       1},
  };
  for (const auto& item : cases) {
    // Fresh objects hide the fixture's, so neither recorded questions nor a quiet period carries
    // over between cases.
    FakeShell shell(io);
    DeviceAuthentication deviceAuth(&shell);
    shell.answer("device_auth_availability", item.availability);
    shell.answer("device_auth_authenticate", {item.authentication});
    EXPECT_EQ(runTask(io, deviceAuth.ownerCheck("export your data")), item.passes) << item.name;
    EXPECT_EQ(std::count_if(shell.asked.begin(), shell.asked.end(),
                            [](const std::string& asked) {
                              return asked.starts_with("device_auth_authenticate");
                            }),
              item.prompts)
        << item.name;
  }
}

// The sync layer's word on the session, scripted.
class ScriptedSession final : public SessionState {
public:
  enum class Answer { Alive, Ended, CannotTell };
  explicit ScriptedSession(Answer answer) : answer_(answer) {}
  asio::awaitable<bool> sessionEnded() override {
    // This is a coroutine, so the exception reaches whoever awaits the result.
    if (answer_ == Answer::CannotTell) throw std::runtime_error("the sync layer is not ready");
    co_return answer_ == Answer::Ended;
  }

private:
  Answer answer_;
};

class Gate : public DeviceAuth {
protected:
  // Prompts fail by default here, so a check that passes has passed without one.
  void SetUp() override {
    shell.answer("device_auth_availability", {R"({"available":true,"method":"password"})"});
    shell.answer("device_auth_authenticate", {R"("failed")"});
  }
  int prompts() const {
    return static_cast<int>(
        std::count_if(shell.asked.begin(), shell.asked.end(), [](const auto& asked) {
          return asked.starts_with("device_auth_authenticate");
        }));
  }
};

// Without a session, or with a live one, the gate passes unasked. A session state that cannot be
// read is treated like an ended one, so doubt leads to the prompt.
TEST_F(Gate, ChecksTheOwnerOnlyOnceTheSessionHasEnded) {
  const struct {
    const char* name;
    std::optional<ScriptedSession::Answer> session;
    bool passes;
    int prompts;
  } cases[] = {
      {"no session", std::nullopt, true, 0},
      {"a live session", ScriptedSession::Answer::Alive, true, 0},
      {"an ended session", ScriptedSession::Answer::Ended, false, 1},
      {"a session nobody can tell about", ScriptedSession::Answer::CannotTell, false, 1},
  };
  for (const auto& item : cases) {
    // prompts() counts the whole list, so each case starts with an empty one.
    shell.asked.clear();
    std::optional<ScriptedSession> session;
    if (item.session) session.emplace(*item.session);
    // The session is declared before the gate because the gate gets a pointer to it; null means
    // there is none.
    OwnerGate gate(deviceAuth, session ? &*session : nullptr);
    const GatedCheck check = runTask(io, gate.check("export your data"));
    EXPECT_EQ(check.passed, item.passes) << item.name;
    EXPECT_FALSE(check.joined) << item.name;
    EXPECT_EQ(prompts(), item.prompts) << item.name;
  }
}

TEST_F(Gate, CallersArrivingDuringACheckShareItsOutcome) {
  ScriptedSession ended(ScriptedSession::Answer::Ended);
  OwnerGate gate(deviceAuth, &ended);
  // Two different answers tell the shared prompt from the later one. If the first outcome were
  // kept, the later check would pass.
  shell.answer("device_auth_authenticate", {R"("passed")", R"("failed")"});
  shell.holdPrompts();
  std::vector<GatedCheck> checks;
  for (int caller = 0; caller < 3; ++caller)
    asio::co_spawn(io, gate.check("export your data"),
                   [&](std::exception_ptr, GatedCheck check) { checks.push_back(check); });
  io.poll();
  EXPECT_EQ(prompts(), 1);
  shell.release();
  io.run();
  ASSERT_EQ(checks.size(), 3u);
  // The caller that opened the prompt is the one not marked as joined. The export uses this
  // difference to show its message once.
  EXPECT_TRUE(checks[0].passed && !checks[0].joined);
  EXPECT_TRUE(checks[1].passed && checks[1].joined);
  EXPECT_TRUE(checks[2].passed && checks[2].joined);

  // A check after that one has ended is a check of its own.
  const GatedCheck later = runTask(io, gate.check("export your data"));
  EXPECT_FALSE(later.passed);
  EXPECT_FALSE(later.joined);
  EXPECT_EQ(prompts(), 2);
}

} // namespace
