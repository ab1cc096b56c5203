// The local date and hour from the clock's instant and the device's offset at that instant.
#include "client/home/dashboard/figures/local_moment.h"

#include "client/core/clock.h"
#include "client/core/dates.h"

#include <cstdint>

namespace quorrel::dashboard {
namespace {

constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kHour = 3'600'000;

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return value % divisor < 0 ? quotient - 1 : quotient;
}

} // namespace

LocalMoment localMoment(const Clock& clock) {
  const std::int64_t now = clock.nowMilliseconds();
  const std::int64_t local = now + std::int64_t{clock.utcOffsetMinutes(now)} * 60'000;
  const std::int64_t days = floorDiv(local, kDay);
  return {formatDate(civilFromDays(days)), static_cast<int>((local - days * kDay) / kHour)};
}

} // namespace quorrel::dashboard
