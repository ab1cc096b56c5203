// Key ids between UUID text and 16 bytes.
#include "client/security/key_id.h"
#include "client/security/keying_error.h"

#include <gtest/gtest.h>

namespace quorrel::security {
namespace {

// Checks the conversion of key ids in both directions and the exact messages of its refusals.
// Reading ignores case and hyphens, while writing gives one lower-case form, so differently
// written ids compare equal as bytes.
TEST(KeyId, ReadsTextInPairsAndWritesLowerCaseUuids) {
  const KeyId id = keyIdFromText("6F9619FF-8B86-4D01-B42D-00C04FC964FF");
  EXPECT_EQ(id[0], 0x6F);
  EXPECT_EQ(id[15], 0xFF);
  EXPECT_EQ(keyIdToText(id), "6f9619ff-8b86-4d01-b42d-00c04fc964ff");
  // Hyphens are dropped wherever they stand.
  EXPECT_EQ(keyIdFromText("6f9619ff8b864d01b42d00c04fc964ff"), id);
  EXPECT_EQ(keyIdFromText("-6f-9619ff8b864d01b42d00c04fc964ff-"), id);
}

// Covers empty text, 31 and 33 digits, a "g" among the digits, and spaces, which are not dropped
// as hyphens are. The message repeats the text as given.
TEST(KeyId, RefusesTextThatIsNotThirtyTwoHexDigits) {
  for (const char* text :
       {"", "6f9619ff-8b86-4d01-b42d-00c04fc964f", "6f9619ff-8b86-4d01-b42d-00c04fc964ff0",
        "6f9619ff-8b86-4d01-b42d-00c04fc964fg", "6f9619ff 8b86 4d01 b42d 00c04fc964ff"}) {
    try {
      keyIdFromText(text);
      ADD_FAILURE() << "read: " << text;
    } catch (const KeyingError& error) {
      EXPECT_EQ(error.what(), "Invalid UUID: " + std::string(text));
    }
  }
}

TEST(KeyId, RefusesToWriteOtherThanSixteenBytes) {
  // Seventeen bytes, so that the longest span below stays inside the array.
  const std::uint8_t bytes[17] = {};
  for (std::size_t length : {0u, 15u, 17u}) {
    try {
      keyIdToText(std::span(bytes, length));
      ADD_FAILURE() << "wrote " << length << " bytes";
    } catch (const KeyingError& error) {
      EXPECT_EQ(error.what(), "A key id is 16 bytes, got " + std::to_string(length) + ".");
    }
  }
}

} // namespace
} // namespace quorrel::security
