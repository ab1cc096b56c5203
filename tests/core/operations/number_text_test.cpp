// Rounding and fixed-point text as JavaScript gives them.
#include "client/core/operations/number_text.h"

#include <gtest/gtest.h>
#include <limits>

namespace quorrel::operations {
namespace {

// Pins number rounding and fixed-point text to JavaScript's results, mainly at ties and at doubles
// that lie just beside one.
TEST(NumberText, RoundsAndFixesAsJavaScriptDoes) {
  EXPECT_EQ(jsRound(2.5), 3);
  EXPECT_EQ(jsRound(-2.5), -2);
  // Adding 0.5 to this number gives exactly 1.0 in doubles, so a plain floor(x + 0.5) would return
  // 1.
  EXPECT_EQ(jsRound(0.49999999999999994), 0);
  EXPECT_EQ(roundTo4Decimals(12.34565), 12.3456); // 12.34565 × 10^4 is 123456.4999…
  EXPECT_EQ(roundTo4Decimals(-0.00004), 0);

  // 0.125 is an exact tie and goes up, while 1.005 is stored slightly below its tie and gives
  // 1.00.
  const struct {
    double number;
    int digits;
    const char* text;
  } cases[] = {
      {0.125, 2, "0.13"},    {1.005, 2, "1.00"},
      {2.345, 2, "2.35"},    {-1.5, 0, "-2"},
      {29, 2, "29.00"},      {-0.001, 2, "-0.00"},
      {99.995, 2, "100.00"}, {1234567.891, 1, "1234567.9"},
      {1e21, 2, "1e+21"},    {std::numeric_limits<double>::quiet_NaN(), 2, "NaN"},
  };
  for (const auto& check : cases)
    EXPECT_EQ(jsToFixed(check.number, check.digits), check.text) << check.number;
}

} // namespace
} // namespace quorrel::operations
