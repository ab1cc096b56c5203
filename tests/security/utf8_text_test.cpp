// UTF-8 as JavaScript's TextEncoder writes and TextDecoder reads it.
#include "client/security/utf8_text.h"

#include <gtest/gtest.h>

namespace quorrel::security {
namespace {

TEST(Utf8Text, DecodingReplacesEachMaximalMalformedSubpart) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain ascii, then é – ✓ 🍕", "plain ascii, then é – ✓ 🍕"},
      {"\xEF\xBB\xBF{}", "\xEF\xBB\xBF{}"},
      {"a\xFF"
       "b",
       "a\uFFFD"
       "b"},
      {"\xC0\xAF", "\uFFFD\uFFFD"},                     // overlong
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},           // surrogate
      {"\xE2\x82", "\uFFFD"},                           // cut off at the end
      {"\xE2\x82x", "\uFFFDx"},                         // cut off before ASCII
      {"\xF0\x9F\x8D", "\uFFFD"},                       // cut-off four-byte form
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
      {"12345678\x80", "12345678\uFFFD"},               // after a run of ASCII
  };
  for (const auto& each : cases) {
    EXPECT_EQ(decodeUtf8(each.bytes), each.text) << each.bytes;
    EXPECT_EQ(isWellFormedUtf8(each.bytes), each.bytes == each.text) << each.bytes;
  }
}

TEST(Utf8Text, EncodingJoinsSurrogatePairsAndReplacesLoneOnes) {
  const struct {
    std::string text;
    std::string bytes;
  } cases[] = {
      {"\xED\xA0\xBC\xED\xBD\x95", "\xF0\x9F\x8D\x95"}, // U+D83C U+DF55 is U+1F355
      {"a\xED\xA0\xBC"
       "b",
       "a\uFFFD"
       "b"},                                        // lone high
      {"\xED\xBD\x95\xED\xA0\xBC", "\uFFFD\uFFFD"}, // low before high
      {"\xFF", "\uFFFD"},
      {"é – ✓", "é – ✓"},
  };
  for (const auto& each : cases)
    EXPECT_EQ(encodeUtf8(each.text), each.bytes) << each.text;
}

} // namespace
} // namespace quorrel::security
