// The authentication threads.
#include "shell/pam_device_authenticator.h"

#include <thread>
#include <utility>

namespace quorrel::shell {

PamDeviceAuthenticator::PamDeviceAuthenticator(PamService service,
                                               std::shared_ptr<PasswordPrompt> prompt)
    : service_(std::move(service)), user_(currentUserName()), prompt_(std::move(prompt)) {}

DeviceAuthAvailability PamDeviceAuthenticator::availability() {
  return {isInstalled(service_) && !user_.empty(), "password"};
}

void PamDeviceAuthenticator::authenticate(std::string reason,
                                          std::function<void(DeviceAuthOutcome)> done) {
  if (!availability().available) {
    done(DeviceAuthOutcome::Unavailable);
    return;
  }
  // The thread owns copies of all it uses, so the window may close while a prompt is open.
  std::thread([service = service_, user = user_, prompt = prompt_, reason = std::move(reason),
               done = std::move(done)] {
    DeviceAuthOutcome outcome = DeviceAuthOutcome::Failed;
    try {
      outcome = authenticateWithPam(service, user, reason, *prompt);
    } catch (const std::exception&) {
      // Device authentication answers with an outcome, never an error: this one failed.
    }
    done(outcome);
  }).detach();
}

} // namespace quorrel::shell
