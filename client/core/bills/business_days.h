// The business days that dividend and coupon bills fall on: no weekends and no market holidays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorrel::bills {

// Whether a day (days since 1970-01-01) is one of its year's holidays: 1 January, 19 June,
// 4 July, 11 November and 25 December (a Sunday one moves to Monday, a Saturday one stays), the
// third Monday of January and of February, the last Monday of May, the first Monday of
// September, the second Monday of October and the fourth Thursday of November. Each year's set
// is worked out once per thread and kept.
bool isHoliday(std::int64_t day);

// The first day from `day` on that is neither a weekend nor a holiday, looking at most seven
// moves ahead; after seven moves the day reached is used as it is.
std::int64_t nextBusinessDay(std::int64_t day);
// The same on a valid date (YYYY-MM-DD).
std::string nextBusinessDay(std::string_view date);

} // namespace quorrel::bills
