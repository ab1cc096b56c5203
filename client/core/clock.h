// Where the client's time comes from: the system, or a pinned instant for tests and demos.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorrel {

class Clock {
public:
  virtual ~Clock() = default;
  // Milliseconds since 1970-01-01T00:00:00Z.
  virtual std::int64_t nowMilliseconds() const = 0;
  // Offset of the device's local time from UTC at that instant, in minutes (east is positive).
  virtual int utcOffsetMinutes(std::int64_t atMilliseconds) const = 0;
};

// The system clock in the device's time zone (TZ and /etc/localtime).
class SystemClock final : public Clock {
public:
  std::int64_t nowMilliseconds() const override;
  int utcOffsetMinutes(std::int64_t atMilliseconds) const override;
};

// A clock that stands still at one instant, in a zone of fixed offset, until it is moved.
class PinnedClock final : public Clock {
public:
  PinnedClock(std::int64_t milliseconds, int offsetMinutes)
      : milliseconds_(milliseconds), offsetMinutes_(offsetMinutes) {}
  std::int64_t nowMilliseconds() const override { return milliseconds_; }
  int utcOffsetMinutes(std::int64_t) const override { return offsetMinutes_; }
  void advance(std::int64_t milliseconds) { milliseconds_ += milliseconds; }
  void set(std::int64_t milliseconds) { milliseconds_ = milliseconds; }

private:
  std::int64_t milliseconds_;
  int offsetMinutes_;
};

// "2026-12-15T08:30:00+02:00", "…Z" or with milliseconds: the instant and the written offset.
std::optional<PinnedClock> pinnedClockFromText(std::string_view isoWithOffset);

// The program's clock. It is pinned when QUORREL_NOW holds a timestamp with offset (the local
// date is then the one written there); otherwise it is the system clock.
const Clock& clock();
// Replaces the program's clock (tests); nullptr restores the default. Not thread-safe: call it
// before other threads read the clock.
void setClock(const Clock* replacement);

class ScopedClock {
public:
  explicit ScopedClock(const Clock& replacement) { setClock(&replacement); }
  ~ScopedClock() { setClock(nullptr); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace quorrel
