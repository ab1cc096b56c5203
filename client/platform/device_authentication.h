// Device authentication as the client sees it: availability and prompts through the desktop
// shell, normalised, with the quiet period that lets the app lock ignore the focus changes a
// system prompt causes; and the owner checks built on it.
#pragma once

#include "client/platform/native_shell.h"

#include <asio/awaitable.hpp>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::platform {

// `method` is one of "face", "touch", "optic", "passcode", "password", "screen-lock", "none".
struct Availability {
  bool available = false;
  std::string method = "none";
  bool operator==(const Availability&) const = default;
};

enum class AuthResult { Passed, Cancelled, Failed, Unavailable };

// The shell's answer to device_auth_availability, normalised: a known method with `available`
// exactly true (and a method other than "none") is available; a known method otherwise is not;
// anything else is the default, nothing available.
Availability normaliseAvailability(std::string_view answerJson);
// The shell's answer to device_auth_authenticate: one of the four words, anything else failed.
AuthResult normaliseAuthResult(std::string_view answerJson);

// How long a prompt keeps the client busy after it closes.
inline constexpr std::int64_t quietPeriodMilliseconds = 1500;

class DeviceAuthentication {
public:
  // `shell` is null in a plain browser and in the headless client; it must outlive this.
  explicit DeviceAuthentication(NativeShell* shell) : shell_(shell) {}

  // Never fails: a failure gives the default.
  asio::awaitable<Availability> availability();
  // Never fails: a failure gives Failed; a plain browser gives Unavailable. The prompt counts as
  // open while it runs and keeps the client busy for the quiet period after.
  asio::awaitable<AuthResult> authenticate(std::string reason);

  // True while a prompt is open or within the quiet period after the last one closed.
  bool busy() const;
  bool busy(std::int64_t nowMilliseconds) const;
  // How long to wait before looking again: 200 ms while a prompt is open, otherwise until 1 ms
  // after the quiet period ends; nothing when not busy.
  std::optional<std::chrono::milliseconds> nextLook(std::int64_t nowMilliseconds) const;
  asio::awaitable<void> waitUntilNotBusy();

  // True when the owner is proven, or when this machine has no device authentication (asked
  // again after an "unavailable" answer, so that a refusal is not mistaken for its absence).
  asio::awaitable<bool> ownerCheck(std::string reason);

private:
  NativeShell* shell_;
  int openPrompts_ = 0;
  std::int64_t quietUntil_ = 0;
};

// Whether the signed-in session has ended, told by the sync layer.
class SessionState {
public:
  virtual ~SessionState() = default;
  // False when the session is alive or there is none. Throws when it cannot tell, which counts
  // as ended.
  virtual asio::awaitable<bool> sessionEnded() = 0;
};

struct GatedCheck {
  bool passed;
  // Another caller's check was running; this is its outcome.
  bool joined;
};

// The owner check before sensitive work: only while the session has ended (the device may be in
// other hands), and one at a time, later callers sharing the running check's outcome.
class OwnerGate {
public:
  // `session` may be null: there is no session. Both must outlive the gate.
  OwnerGate(DeviceAuthentication& deviceAuth, SessionState* session);
  ~OwnerGate();

  asio::awaitable<GatedCheck> check(std::string reason);

private:
  struct Flight;
  asio::awaitable<bool> decide(std::string reason);

  DeviceAuthentication& deviceAuth_;
  SessionState* session_;
  std::shared_ptr<Flight> flight_;
};

} // namespace quorrel::platform
