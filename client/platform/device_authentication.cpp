// Normalising the shell's answers, the busy bookkeeping and the owner checks.
#include "client/platform/device_authentication.h"

#include "client/core/clock.h"
#include "client/core/json.h"

#include <algorithm>
#include <array>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <limits>

namespace quorrel::platform {

namespace {

// Turns the shell's JSON answers into fixed values, tracks when a system prompt is open or has
// just closed, and decides whether the owner must be checked. OwnerGate::check first asks the
// session whether it has ended; if so, ownerCheck looks at availability and then prompts through
// authenticate. The prompt count and the end of the quiet period feed busy and nextLook. Callers
// who arrive during a check share its Flight and do not open a second prompt.
constexpr std::array<std::string_view, 7> methods{"face",     "touch",       "optic", "passcode",
                                                  "password", "screen-lock", "none"};
constexpr std::chrono::milliseconds promptPoll{200};

std::optional<json::Document> parsed(std::string_view text) {
  try {
    return json::parse(text);
  } catch (const json::ParseError&) {
    return std::nullopt;
  }
}

std::int64_t now() {
  return clock().nowMilliseconds();
}

} // namespace

Availability normaliseAvailability(std::string_view answerJson) {
  const std::optional<json::Document> answer = parsed(answerJson);
  if (!answer || !answer->IsObject()) return {};
  const auto method = answer->FindMember("method");
  if (method == answer->MemberEnd() || !method->value.IsString()) return {};
  const std::string_view name(method->value.GetString(), method->value.GetStringLength());
  if (std::find(methods.begin(), methods.end(), name) == methods.end()) return {};
  const auto available = answer->FindMember("available");
  const bool exactlyTrue =
      available != answer->MemberEnd() && available->value.IsBool() && available->value.GetBool();
  // The method survives even when the flag is refused: "touch" with available given as 1 becomes
  // {false, "touch"}, since 1 is not a JSON boolean.
  return {exactlyTrue && name != "none", std::string(name)};
}

AuthResult normaliseAuthResult(std::string_view answerJson) {
  const std::optional<json::Document> answer = parsed(answerJson);
  if (!answer || !answer->IsString()) return AuthResult::Failed;
  const std::string_view word(answer->GetString(), answer->GetStringLength());
  if (word == "passed") return AuthResult::Passed;
  if (word == "cancelled") return AuthResult::Cancelled;
  if (word == "unavailable") return AuthResult::Unavailable;
  return AuthResult::Failed;
}

asio::awaitable<Availability> DeviceAuthentication::availability() {
  if (shell_ == nullptr) co_return Availability{};
  std::string answer;
  try {
    answer = co_await shell_->invoke("device_auth_availability", "{}");
  } catch (const std::exception&) {
    co_return Availability{};
  }
  co_return normaliseAvailability(answer);
}

asio::awaitable<AuthResult> DeviceAuthentication::authenticate(std::string reason) {
  // A count and not a flag, so that with two prompts overlapping the first to close does not end
  // the busy state.
  ++openPrompts_;
  // However the prompt ends, even by the task being dropped, it closes and the quiet period runs.
  struct PromptClosed {
    DeviceAuthentication& self;
    ~PromptClosed() {
      --self.openPrompts_;
      // A prompt that closes at 10000 keeps the client busy up to 11499; at 11500 busy is false
      // again.
      self.quietUntil_ = now() + quietPeriodMilliseconds;
    }
  } closed{*this};
  if (shell_ == nullptr) co_return AuthResult::Unavailable;
  std::string arguments = "{\"reason\":";
  json::appendQuoted(arguments, reason);
  arguments += "}";
  std::string answer;
  try {
    answer = co_await shell_->invoke("device_auth_authenticate", std::move(arguments));
  } catch (const std::exception&) {
    co_return AuthResult::Failed;
  }
  co_return normaliseAuthResult(answer);
}

bool DeviceAuthentication::busy(std::int64_t nowMilliseconds) const {
  return openPrompts_ > 0 || nowMilliseconds < quietUntil_;
}

bool DeviceAuthentication::busy() const {
  return busy(now());
}

std::optional<std::chrono::milliseconds>
DeviceAuthentication::nextLook(std::int64_t nowMilliseconds) const {
  if (!busy(nowMilliseconds)) return std::nullopt;
  // Nobody can tell when an open prompt will close, so the caller polls.
  if (openPrompts_ > 0) return promptPoll;
  // At 10000 with the quiet period ending at 11500 this gives 1501 ms, which lands just past the
  // end.
  return std::chrono::milliseconds(quietUntil_ - nowMilliseconds + 1);
}

asio::awaitable<void> DeviceAuthentication::waitUntilNotBusy() {
  asio::steady_timer timer(co_await asio::this_coro::executor);
  // The state is read afresh after each wait, because another prompt may have opened or closed
  // meanwhile and moved the end.
  while (const auto wait = nextLook(now())) {
    timer.expires_after(*wait);
    co_await timer.async_wait(asio::use_awaitable);
  }
}

// Awaited values in this file are named before they are used: GCC 12 miscompiled these
// coroutines (a crash on resuming) when a co_await result was used inside a larger expression.
asio::awaitable<bool> DeviceAuthentication::ownerCheck(std::string reason) {
  const Availability before = co_await availability();
  if (!before.available) co_return true;
  const AuthResult result = co_await authenticate(std::move(reason));
  if (result == AuthResult::Passed) co_return true;
  // A cancelled or failed prompt refuses at once; an unavailable answer goes on to the second
  // look.
  if (result != AuthResult::Unavailable) co_return false;
  const Availability after = co_await availability();
  // If authentication is still reported as available, the unavailable answer counts as a refusal;
  // if it is gone, there is nothing to check against and the caller passes.
  co_return !after.available;
}

// The running check: the callers who join wait on `finished` until `outcome` is set.
struct OwnerGate::Flight {
  explicit Flight(const asio::any_io_executor& executor) : finished(executor) {
    // The timer serves as a signal and not as a clock: with the latest possible expiry, it is the
    // cancel in Landing that wakes the waiters.
    finished.expires_at(asio::steady_timer::time_point::max());
  }
  asio::steady_timer finished;
  std::optional<bool> outcome;
};

OwnerGate::OwnerGate(DeviceAuthentication& deviceAuth, SessionState* session)
    : deviceAuth_(deviceAuth), session_(session) {}

OwnerGate::~OwnerGate() = default;

asio::awaitable<bool> OwnerGate::decide(std::string reason) {
  bool ended = true;
  if (session_ == nullptr) {
    ended = false;
  } else {
    try {
      ended = co_await session_->sessionEnded();
    } catch (const std::exception&) {
      // Not knowing counts as ended, so a failing session lookup leads to the owner check and not
      // past it.
      ended = true;
    }
  }
  if (!ended) co_return true;
  const bool owner = co_await deviceAuth_.ownerCheck(std::move(reason));
  co_return owner;
}

asio::awaitable<GatedCheck> OwnerGate::check(std::string reason) {
  // The local shared pointer keeps the Flight alive for this caller after the gate has dropped its
  // own.
  if (const std::shared_ptr<Flight> running = flight_) {
    asio::error_code woken;
    // An outcome already set means the cancel may have happened, and a wait begun after it would
    // not be woken. The cancelled wait reports an error code, which is redirected into a variable
    // so that it does not throw.
    if (!running->outcome)
      co_await running->finished.async_wait(asio::redirect_error(asio::use_awaitable, woken));
    co_return GatedCheck{running->outcome.value_or(false), true};
  }
  auto flight = std::make_shared<Flight>(co_await asio::this_coro::executor);
  // Published before decide can suspend, so that a caller arriving during the prompt finds this
  // check and joins it.
  flight_ = flight;
  // Whatever ends the check, the callers who joined are woken with its outcome.
  struct Landing {
    OwnerGate& gate;
    Flight& flight;
    ~Landing() {
      // The outcome is still empty when decide threw or the task was dropped; those who joined
      // then get false. It must be set before the cancel, since they read it on waking.
      if (!flight.outcome) flight.outcome = false;
      // Cleared so that the next caller starts a new check and does not reuse this outcome.
      if (gate.flight_.get() == &flight) gate.flight_.reset();
      flight.finished.cancel();
    }
  } landing{*this, *flight};
  const bool passed = co_await decide(std::move(reason));
  // Stored before returning, because Landing would otherwise record false for the callers who
  // joined.
  flight->outcome = passed;
  co_return GatedCheck{passed, false};
}

} // namespace quorrel::platform
