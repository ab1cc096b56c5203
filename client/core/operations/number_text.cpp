// Rounding and fixed-point text with JavaScript's results.
#include "client/core/operations/number_text.h"

#include "client/core/js_text.h"

#include <cmath>
#include <cstdio>

namespace quorrel::operations {

double jsRound(double number) {
  if (!std::isfinite(number)) return number;
  // x - floor(x) is exact, so 0.49999999999999994 does not round up as floor(x + 0.5) would.
  const double floor = std::floor(number);
  return number - floor >= 0.5 ? floor + 1 : floor;
}

double roundTo4Decimals(double number) {
  return jsRound(number * 10000) / 10000;
}

std::string jsToFixed(double number, int digits) {
  if (!std::isfinite(number) || std::fabs(number) >= 1e21) return jsNumberToString(number);
  const bool negative = number < 0;
  // glibc prints the exact binary value; enough digits past the cut show whether it is a tie.
  char exact[400];
  std::snprintf(exact, sizeof exact, "%.80f", std::fabs(number));
  std::string text(exact);
  const std::size_t point = text.find('.');
  std::string kept = text.substr(0, point + (digits > 0 ? 1 + digits : 0));
  const char next = text[point + 1 + digits];
  if (next >= '5') {
    // Round the kept digits up by one unit in the last place.
    int index = static_cast<int>(kept.size()) - 1;
    while (index >= 0) {
      if (kept[index] == '.') {
        --index;
        continue;
      }
      if (kept[index] == '9') {
        kept[index] = '0';
        --index;
        continue;
      }
      ++kept[index];
      break;
    }
    if (index < 0) kept.insert(kept.begin(), '1');
  }
  return negative ? "-" + kept : kept;
}

} // namespace quorrel::operations
