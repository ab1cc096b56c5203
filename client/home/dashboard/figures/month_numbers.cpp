// Reading month and date text as numbers, digit by digit.
#include "client/home/dashboard/figures/month_numbers.h"

#include <cstddef>

namespace quorrel::dashboard {
namespace {

// Reads numbers from fixed positions in date text and reports a bad shape through the result, as
// none or 0. A month may be followed by more text, while a day key needs exactly ten characters.
bool isDigit(char character) {
  return character >= '0' && character <= '9';
}

} // namespace

std::optional<int> monthNumber(std::string_view text) {
  if (text.size() < 7 || text[4] != '-') return std::nullopt;
  for (std::size_t index : {0, 1, 2, 3, 5, 6})
    if (!isDigit(text[index])) return std::nullopt;
  const int year =
      (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  if (month < 1 || month > 12) return std::nullopt;
  // 2026-12 gives 24323 and 2027-01 gives 24324, so differences count months across years.
  return year * 12 + month - 1;
}

int dayKey(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return 0;
  int key = 0;
  for (std::size_t index : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!isDigit(date[index])) return 0;
    key = key * 10 + (date[index] - '0');
  }
  const int month = key / 100 % 100;
  // Only the month's range is checked: 2026-02-31 gives 20260231, which still sorts before March.
  return month >= 1 && month <= 12 ? key : 0;
}

} // namespace quorrel::dashboard
