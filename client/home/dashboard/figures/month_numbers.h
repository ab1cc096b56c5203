// Month numbers and day keys: dates read as numbers so that every entry's date compares cheaply,
// shared by the dashboard's and the budgets' figures.
#pragma once

#include <optional>
#include <string_view>

namespace quorrel::dashboard {

// year × 12 + month − 1 of a month or a date's first seven characters; none for other text.
std::optional<int> monthNumber(std::string_view monthOrDate);

// A date as the number YYYYMMDD, ordered as the dates are; 0, before every date, for text that
// is not shaped like one. Reading every entry's date as a number keeps the scan's comparisons
// cheap.
int dayKey(std::string_view date);
// The month number of a day key that is not 0.
inline int monthNumberOfKey(int key) {
  return key / 10000 * 12 + key / 100 % 100 - 1;
}

} // namespace quorrel::dashboard
