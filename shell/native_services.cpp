// Outcome words and the stand-ins for services still to come.
#include "shell/native_services.h"

namespace quorrel::shell {

// The switch has no default, so a compiler that checks enum switches can point out an outcome
// added without a word.
std::string_view outcomeWord(DeviceAuthOutcome outcome) {
  switch (outcome) {
  case DeviceAuthOutcome::Passed:
    return "passed";
  case DeviceAuthOutcome::Cancelled:
    return "cancelled";
  case DeviceAuthOutcome::Failed:
    return "failed";
  case DeviceAuthOutcome::Unavailable:
    return "unavailable";
  }
  // Reached only by a value outside the enum, which must not read as "passed".
  return "failed";
}

namespace {

// Being noreturn lets get() below end without a return value. The text thrown here becomes the
// command's error reply through runNow.
[[noreturn]] void secureStoreMissing() {
  throw ServiceUnavailable("the secure store is not available in this build yet");
}

[[noreturn]] void coverMissing() {
  throw ServiceUnavailable("the privacy cover is not available in this build yet");
}

} // namespace

std::optional<std::string> MissingSecureStore::get(const KeyringService&, std::string_view) {
  secureStoreMissing();
}
void MissingSecureStore::set(const KeyringService&, std::string_view, std::string_view) {
  secureStoreMissing();
}
void MissingSecureStore::remove(const KeyringService&, std::string_view) {
  secureStoreMissing();
}

void MissingPrivacyCover::cover(bool) {
  coverMissing();
}
void MissingPrivacyCover::uncover() {
  coverMissing();
}

} // namespace quorrel::shell
