// Number to text as JavaScript's Number.prototype.toString(10) lays it out.
#include "client/core/json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace quorrel::json {

void appendNumber(std::string& out, double number) {
  if (std::isnan(number)) {
    out += "NaN";
    return;
  }
  if (std::isinf(number)) {
    out += number < 0 ? "-Infinity" : "Infinity";
    return;
  }
  if (number == 0) { // also -0, which JavaScript prints as "0"
    out += '0';
    return;
  }
  char buffer[40];
  // Whole numbers below 2^53 print as integers; this is the common case for money and counts.
  if (std::abs(number) < 9007199254740992.0 && number == std::trunc(number)) {
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(number));
    out.append(buffer, end);
    return;
  }
  // Shortest round-trip digits, then JavaScript's layout of them.
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::scientific);
  const char* cursor = buffer;
  if (*cursor == '-') {
    out += '-';
    ++cursor;
  }
  char digits[20];
  int digitCount = 0;
  for (; cursor < end && *cursor != 'e'; ++cursor)
    if (*cursor != '.') digits[digitCount++] = *cursor;
  int exponent = 0;
  std::from_chars(cursor + 1 + (cursor[1] == '+'), end, exponent);
  const int n = exponent + 1; // position of the decimal point relative to the digits
  const int k = digitCount;
  if (k <= n && n <= 21) {
    out.append(digits, k);
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(digits, n);
    out += '.';
    out.append(digits + n, k - n);
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(digits, k);
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits + 1, k - 1);
    }
    out += 'e';
    out += n - 1 < 0 ? '-' : '+';
    auto [expEnd, expEc] = std::to_chars(buffer, buffer + sizeof buffer, std::abs(n - 1));
    out.append(buffer, expEnd);
  }
}

std::string numberToString(double number) {
  std::string out;
  appendNumber(out, number);
  return out;
}

} // namespace quorrel::json
