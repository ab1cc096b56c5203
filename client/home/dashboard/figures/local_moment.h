// The device's local date and hour now, as the dashboard reads them from the program's clock.
#pragma once

#include <string>

namespace quorrel {
class Clock;
}

namespace quorrel::dashboard {

struct LocalMoment {
  std::string today; // YYYY-MM-DD
  int hour = 0;      // 0..23
};

LocalMoment localMoment(const Clock& clock);

} // namespace quorrel::dashboard
