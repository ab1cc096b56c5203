// Device-owner authentication over PAM: the service "quorrel" asks for the login password.
#pragma once

#include "client/security/secret_bytes.h"
#include "shell/native_services.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::shell {

struct PamService {
  std::string name;
  // Where PAM reads service files, in its order.
  std::vector<std::filesystem::path> configurationDirectories;
};

// The service installed with the application (shell/pam/quorrel, `make install`), in the
// directories of the system's PAM.
PamService installedPamService();

// True when a service file of that name exists. PAM itself would fall back to the "other"
// service for a missing one, which is not the check the application was installed with.
bool isInstalled(const PamService& service);

enum class Echo { Hidden, Shown };

struct PasswordQuestion {
  // Why the application asks, as the client wrote it ("export your data").
  std::string_view reason;
  // PAM's own prompt, such as "Password: ".
  std::string_view prompt;
  Echo echo;
};

class PasswordPrompt {
public:
  virtual ~PasswordPrompt() = default;
  // Asks the person and waits for the answer; nothing when they cancel. Called on the
  // authentication's thread, never the main one.
  virtual std::optional<security::SecretBytes> ask(const PasswordQuestion& question) = 0;
};

// Runs one PAM authentication of `user` and tells its outcome: "unavailable" without a prompt
// when the service is not installed or PAM cannot start, "cancelled" when the person cancels a
// prompt, "passed" on success, "unavailable" when PAM cannot reach the user's credentials, and
// "failed" for everything else. Blocks; run it off the main thread. Every answer is wiped.
DeviceAuthOutcome authenticateWithPam(const PamService& service, const std::string& user,
                                      std::string_view reason, PasswordPrompt& prompt);

// The login name of the user running the process; empty when the system does not know it.
std::string currentUserName();

} // namespace quorrel::shell
