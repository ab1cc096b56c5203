// The services behind the native commands: device authentication, the secure store and the
// privacy cover, each behind a small interface so that a platform can supply its own.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorrel::shell {

// The secure store's service name, set once at start to the application identifier.
struct KeyringService {
  std::string name;
};

enum class DeviceAuthOutcome { Passed, Cancelled, Failed, Unavailable };

// "passed", "cancelled", "failed" or "unavailable".
std::string_view outcomeWord(DeviceAuthOutcome outcome);

struct DeviceAuthAvailability {
  bool available;
  // "password" on this platform; "touch" where the machine proves its owner by fingerprint.
  std::string method;
};

class DeviceAuthenticator {
public:
  virtual ~DeviceAuthenticator() = default;
  virtual DeviceAuthAvailability availability() = 0;
  // Asks the owner to prove themselves, showing `reason`; `done` is called once, on any thread.
  virtual void authenticate(std::string reason, std::function<void(DeviceAuthOutcome)> done) = 0;
};

class SecureStore {
public:
  virtual ~SecureStore() = default;
  virtual std::optional<std::string> get(const KeyringService& service, std::string_view key) = 0;
  virtual void set(const KeyringService& service, std::string_view key, std::string_view value) = 0;
  virtual void remove(const KeyringService& service, std::string_view key) = 0;
};

class PrivacyCover {
public:
  virtual ~PrivacyCover() = default;
  virtual void cover(bool on) = 0;
  virtual void uncover() = 0;
};

// A service this build does not have yet; the command answers with the message.
class ServiceUnavailable : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Stand-ins until the secure store and the privacy cover arrive: every call throws
// ServiceUnavailable.
class MissingSecureStore final : public SecureStore {
public:
  std::optional<std::string> get(const KeyringService&, std::string_view) override;
  void set(const KeyringService&, std::string_view, std::string_view) override;
  void remove(const KeyringService&, std::string_view) override;
};

class MissingPrivacyCover final : public PrivacyCover {
public:
  void cover(bool) override;
  void uncover() override;
};

} // namespace quorrel::shell
