// Device authentication over PAM, each request on a thread of its own so that the wait for the
// person blocks neither the main thread nor any other request.
#pragma once

#include "shell/native_services.h"
#include "shell/pam_authentication.h"

#include <memory>
#include <string>

namespace quorrel::shell {

class PamDeviceAuthenticator final : public DeviceAuthenticator {
public:
  // Looks the user up once: a lookup may reach a network directory, which no command should
  // wait for on the main thread.
  PamDeviceAuthenticator(PamService service, std::shared_ptr<PasswordPrompt> prompt);

  // Available when the service is installed and the user is known; the method is "password".
  DeviceAuthAvailability availability() override;
  // "unavailable" at once, without a prompt, when availability says no; otherwise runs PAM on
  // a new thread and calls `done` there.
  void authenticate(std::string reason, std::function<void(DeviceAuthOutcome)> done) override;

private:
  PamService service_;
  std::string user_;
  std::shared_ptr<PasswordPrompt> prompt_;
};

} // namespace quorrel::shell
