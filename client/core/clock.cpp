// The system clock, the pinned clock and the program-wide choice between them.
#include "client/core/clock.h"

#include "client/core/dates.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace quorrel {

// Supplies the time through one replaceable Clock. clock() returns the replacement given to
// setClock, else a default chosen once, on first use, from the environment. A later change to
// QUORREL_NOW therefore has no effect.
std::int64_t SystemClock::nowMilliseconds() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::utcOffsetMinutes(std::int64_t atMilliseconds) const {
  std::time_t seconds = static_cast<std::time_t>(atMilliseconds / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_gmtoff is in seconds and is looked up for the given instant, so the result follows daylight
  // saving time.
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::optional<PinnedClock> pinnedClockFromText(std::string_view text) {
  auto parsed = parseTimestampWithOffset(text);
  if (!parsed) return std::nullopt;
  return PinnedClock(parsed->milliseconds, parsed->offsetMinutes);
}

namespace {

const Clock& defaultClock() {
  static const SystemClock system;
  static const std::optional<PinnedClock> pinned = []() -> std::optional<PinnedClock> {
    const char* value = std::getenv("QUORREL_NOW");
    // An empty variable counts as unset and gives no message, unlike text that does not parse.
    if (value == nullptr || *value == '\0') return std::nullopt;
    auto clock = pinnedClockFromText(value);
    if (!clock)
      std::fprintf(stderr, "[clock] QUORREL_NOW is not a timestamp with offset "
                           "(like 2026-12-15T08:30:00+02:00); using the system clock\n");
    return clock;
  }();
  if (pinned) return *pinned;
  return system;
}

// Not owned: the clock passed to setClock must outlive its use here.
const Clock* replacementClock = nullptr;

} // namespace

const Clock& clock() {
  return replacementClock ? *replacementClock : defaultClock();
}

void setClock(const Clock* replacement) {
  replacementClock = replacement;
}

} // namespace quorrel
