// Device authentication over PAM, scripted with pam_wrapper and pam_matrix: the outcome for each
// answer the person and the system can give. The test starts itself again with pam_wrapper
// preloaded, reading the service files of PAM_SERVICES ("quorrel" knows alice and the user running
// the test, "quorrel-unreachable" has no password database).
#include "shell/pam_authentication.h"
#include "shell/pam_device_authenticator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace quorrel::shell;
using quorrel::security::SecretBytes;

// Answers each prompt with the next scripted answer; nothing is a cancel.
class ScriptedPrompt final : public PasswordPrompt {
public:
  explicit ScriptedPrompt(std::vector<std::optional<std::string>> answers)
      : answers_(std::move(answers)) {}
  std::optional<SecretBytes> ask(const PasswordQuestion& question) override {
    questions.push_back(
        {std::string(question.reason), std::string(question.prompt), question.echo});
    if (answers_.empty() || !answers_.front()) return std::nullopt;
    const std::string answer = *answers_.front();
    answers_.erase(answers_.begin());
    return SecretBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(answer.data()), answer.size()));
  }
  struct Asked {
    std::string reason;
    std::string prompt;
    Echo echo;
  };
  std::vector<Asked> questions;
  std::thread::id asker;

private:
  std::vector<std::optional<std::string>> answers_;
};

PamService wrapped(std::string name) {
  return {std::move(name), {PAM_SERVICES}};
}

using PamAuthentication = ::testing::Test;

TEST_F(PamAuthentication, TheOutcomeFollowsThePersonsAnswer) {
  const struct {
    const char* name;
    std::string user;
    std::optional<std::string> password;
    DeviceAuthOutcome outcome;
  } cases[] = {
      {"the right password", "alice", "correct horse", DeviceAuthOutcome::Passed},
      {"a wrong password", "alice", "Correct horse", DeviceAuthOutcome::Failed},
      {"an empty password", "alice", "", DeviceAuthOutcome::Failed},
      {"a cancelled prompt", "alice", std::nullopt, DeviceAuthOutcome::Cancelled},
      {"an unknown user", "mallory", "correct horse", DeviceAuthOutcome::Failed},
  };
  for (const auto& item : cases) {
    ScriptedPrompt prompt({item.password});
    EXPECT_EQ(authenticateWithPam(wrapped("quorrel"), item.user, "export your data", prompt),
              item.outcome)
        << item.name;
    ASSERT_EQ(prompt.questions.size(), 1u) << item.name;
    EXPECT_EQ(prompt.questions[0].reason, "export your data");
    EXPECT_EQ(prompt.questions[0].echo, Echo::Hidden);
    EXPECT_FALSE(prompt.questions[0].prompt.empty());
  }
}

TEST_F(PamAuthentication, WithoutTheServiceItIsUnavailableAndNobodyIsAsked) {
  ScriptedPrompt prompt({"correct horse"});
  const PamService missing{"quorrel", {std::filesystem::path(::testing::TempDir()) / "no-pam.d"}};
  EXPECT_FALSE(isInstalled(missing));
  EXPECT_TRUE(isInstalled(wrapped("quorrel")));
  EXPECT_EQ(authenticateWithPam(missing, "alice", "unlock your finances", prompt),
            DeviceAuthOutcome::Unavailable);
  EXPECT_EQ(authenticateWithPam(wrapped("quorrel"), "", "unlock your finances", prompt),
            DeviceAuthOutcome::Unavailable);
  EXPECT_TRUE(prompt.questions.empty());
}

TEST_F(PamAuthentication, CredentialsPamCannotReachAreUnavailable) {
  ScriptedPrompt prompt({"correct horse"});
  EXPECT_EQ(
      authenticateWithPam(wrapped("quorrel-unreachable"), "alice", "export your data", prompt),
      DeviceAuthOutcome::Unavailable);
}

TEST_F(PamAuthentication, TheShellsAuthenticatorPromptsOffTheCallersThread) {
  auto prompt = std::make_shared<ScriptedPrompt>(std::vector<std::optional<std::string>>{"s3cret"});
  PamDeviceAuthenticator authenticator(wrapped("quorrel"), prompt);
  EXPECT_EQ(authenticator.availability().available, true);
  EXPECT_EQ(authenticator.availability().method, "password");
  std::promise<DeviceAuthOutcome> outcome;
  authenticator.authenticate("unlock your finances",
                             [&](DeviceAuthOutcome answer) { outcome.set_value(answer); });
  EXPECT_EQ(outcome.get_future().get(), DeviceAuthOutcome::Passed);
  ASSERT_EQ(prompt->questions.size(), 1u);
  EXPECT_NE(prompt->asker, std::this_thread::get_id());

  PamDeviceAuthenticator uninstalled({"quorrel", {"/nonexistent/pam.d"}}, prompt);
  EXPECT_EQ(uninstalled.availability().available, false);
  std::optional<DeviceAuthOutcome> answer;
  uninstalled.authenticate("unlock your finances",
                           [&](DeviceAuthOutcome given) { answer = given; });
  EXPECT_EQ(answer, DeviceAuthOutcome::Unavailable);
  EXPECT_EQ(prompt->questions.size(), 1u);
}

} // namespace

// pam_wrapper replaces the system's PAM only when it is loaded before the program starts.
int main(int argc, char** argv) {
  if (std::getenv("PAM_WRAPPER") == nullptr) {
    setenv("LD_PRELOAD", PAM_WRAPPER_LIBRARY, 1);
    setenv("PAM_WRAPPER", "1", 1);
    setenv("PAM_WRAPPER_SERVICE_DIR", PAM_SERVICES, 1);
    execv("/proc/self/exe", argv);
    std::perror("pam_tests: cannot start again under pam_wrapper");
    return 1;
  }
  // ctest runs these tests as parallel processes that all write the password file: each writes
  // its own copy and renames it into place, so no process ever reads a half-written file.
  const std::string passdb = PASSDB;
  const std::string written = passdb + "." + std::to_string(getpid());
  std::ofstream(written) << "alice:correct horse:quorrel\n"
                         << quorrel::shell::currentUserName() << ":s3cret:quorrel\n";
  std::filesystem::rename(written, passdb);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
