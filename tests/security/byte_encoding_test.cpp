// Tests of the byte-string encodings of the key service: "\x" literals and Base64.
#include "client/security/byte_encoding.h"
#include "tests/security/test_support.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <numeric>
#include <string>
#include <vector>

namespace quorrel::security {
namespace {

using testing::asBytes;

// Checks both directions of the two text forms for bytes and the inputs each decoder must refuse.
// Known pairs are encoded and decoded separately, so a mistake made alike in both directions still
// shows. The refusal tables then fix how lenient each decoder may be: Base64 tolerates whitespace
// and absent padding, byte literals tolerate upper-case digits.
TEST(ByteEncodingTest, WritesAndReadsBase64AsStandardPaddedText) {
  struct Case {
    std::string_view bytes;
    std::string_view base64;
  };
  // The vectors of RFC 4648, section 10, and every byte value that needs '+' and '/'.
  const Case cases[] = {{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"},
                        {"\xfb\xff\xbf", "+/+/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base64);
    EXPECT_EQ(encodeBase64(asBytes(c.bytes)), c.base64);
    auto decoded = decodeBase64(c.base64);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded,
              std::vector<std::uint8_t>(asBytes(c.bytes).begin(), asBytes(c.bytes).end()));
  }

  std::vector<std::uint8_t> everyByte(256);
  // Counts from 0 to 255, so the round trip covers each possible byte.
  std::iota(everyByte.begin(), everyByte.end(), 0);
  EXPECT_EQ(decodeBase64(encodeBase64(everyByte)), everyByte);
}

TEST(ByteEncodingTest, ReadsBase64AsAWebViewDoesAndRefusesTheRest) {
  // The database breaks long Base64 into lines of 76 characters.
  const std::string wrapped =
      "BAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4\n"
      "OTo7PD0+P0A=\n";
  std::vector<std::uint8_t> key(65);
  std::iota(key.begin(), key.end(), 0);
  // The wrapped text starts with "BAEC", which is 04 01 02, so the first byte is 4 where the count
  // gave 0.
  key[0] = 4;
  EXPECT_EQ(decodeBase64(wrapped), key);
  EXPECT_EQ(decodeBase64(" Zm8 "), decodeBase64("Zm8="));
  EXPECT_EQ(decodeBase64("Zm8"), decodeBase64("Zm8=")); // padding may be left out

  // "Z" and "Zm9vY" leave a single character over, six bits, too few for a byte. The others have
  // wrong or misplaced padding, or characters outside the standard alphabet, such as the URL
  // form's "-_".
  for (std::string_view refused :
       {"Z", "Zm9vY", "Zg=", "Zg===", "Zg==Zg==", "=Zg=", "Zm9v!", "-_8=", "Zm\x80v"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(decodeBase64(refused));
  }
}

TEST(ByteEncodingTest, WritesAndReadsByteLiterals) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x0a, 0xab, 0xff};
  EXPECT_EQ(encodeByteLiteral(bytes), "\\x000aabff");
  EXPECT_EQ(encodeByteLiteral({}), "\\x");
  EXPECT_EQ(decodeByteLiteral("\\x000aabff"), bytes);
  EXPECT_EQ(decodeByteLiteral("\\x000AABFF"), bytes);
  EXPECT_EQ(decodeByteLiteral("\\x"), std::vector<std::uint8_t>{});

  // "AAqr/w==" is Base64 for the same bytes 00 0a ab ff, and must not pass as a literal.
  for (std::string_view refused :
       {"000aabff", "x000a", "\\X000a", "\\x0", "\\x0g", "\\\\x00", "AAqr/w==", ""}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(isByteLiteral(refused));
    EXPECT_FALSE(decodeByteLiteral(refused));
  }
}

} // namespace
} // namespace quorrel::security
