// Text with JavaScript's meaning.
#include "client/core/js_text.h"

#include <cmath>
#include <gtest/gtest.h>

namespace quorrel {
namespace {

// Compares trimming, case mapping, number reading and slicing with JavaScript's results where C++
// habits would mislead: blank text reads as 0, hexadecimal takes no sign, and lengths count UTF-16
// code units although the text is held as UTF-8.
TEST(JsText, TrimsJavaScriptWhitespace) {
  EXPECT_EQ(jsTrim(" \t\n\u00a0\u2003\ufeffa b\u2028\u3000 "), "a b");
  EXPECT_EQ(jsTrim("\u200bx"), "\u200bx"); // a zero-width space is not white space
  EXPECT_EQ(jsTrim("   "), "");
}

TEST(JsText, CaseMappingIsUnicodeAndLocaleIndependent) {
  EXPECT_EQ(jsLowerCase("TRAVEL"), "travel");
  EXPECT_EQ(jsLowerCase("ÉCOLE İ ΟΔΟΣ"), "école i̇ οδος");
  EXPECT_EQ(jsUpperCase("straße"), "STRASSE");
  EXPECT_EQ(jsUpperCase("vti"), "VTI");
}

TEST(JsText, NumberTakesTheWholeStringOrFails) {
  // The last three values lie near 2^60, where doubles are 256 apart. An excess of 0x81 is over
  // half and rounds up; exact halves go to the even neighbour, down for 0x80 and up for 0x180.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {" 12 ", 12},
      {"", 0},
      {"  ", 0},
      {"1.", 1},
      {".5", 0.5},
      {"+.5e1", 5},
      {"-1e3", -1000},
      {"0x1f", 31},
      {"0b101", 5},
      {"0o17", 15},
      {"1e400", INFINITY},
      {"-Infinity", -INFINITY},
      {"0x1000000000000081", 1152921504606847200.0},
      {"0x1000000000000080", 1152921504606847000.0},
      {"0x1000000000000180", 1152921504606847500.0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(jsNumber(c.text), c.value) << c.text;
  for (const char* text :
       {"1_0", "12abc", "1,234", "-0x10", "0x", ".", "e5", "1e", "inf", "nan", "Infinityx", "١٢"})
    EXPECT_TRUE(std::isnan(jsNumber(text))) << text;
  // Zero and negative zero compare equal, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(jsNumber("-0")));
}

TEST(JsText, Utf16LengthsAndSlices) {
  EXPECT_EQ(utf16Length("abc"), 3u);
  EXPECT_EQ(utf16Length("é😀"), 3u);
  EXPECT_EQ(utf16Prefix("a😀b", 2), "a\xED\xA0\xBD"); // the high surrogate alone, as in JavaScript
  EXPECT_EQ(utf16Prefix("a😀b", 3), "a😀");
  EXPECT_EQ(fromUtf16(toUtf16("é😀\xED\xA0\xBD")), "é😀\xED\xA0\xBD");
}

} // namespace
} // namespace quorrel
