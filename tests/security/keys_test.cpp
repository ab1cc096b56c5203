// The key-encryption key, the user's key pair and the three wrapped-key formats.
// Vectors were made with node's crypto.
#include "client/security/data_key.h"
#include "client/security/dek_wrap.h"
#include "client/security/kek.h"
#include "client/security/key_wrapping.h"
#include "client/security/keying_error.h"
#include "client/security/user_keypair.h"
#include "test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace quorrel::security {
namespace {

using testing::FixedRandom;
using testing::fromHex;

// Checks password-derived keys, byte wrapping, private-key wrapping and the sealing of a data key
// to a P-256 public key, against stored vectors and by round trips with fresh keys. The stored
// values form a chain: password and salt give a key, that key opens the wrapped private key, and
// the private key opens the wrapped data key. Refusals are compared by their exact message, so a
// change of wording breaks these tests. Where random bytes must be known, a FixedRandom is in
// scope and its values are listed in the order the calls draw them.
const std::vector<std::uint8_t> kDataKey =
    fromHex("8f3a1c5e7b9d2f4061a3c5e7f9b1d3f52a4c6e8091b3d5f7193b5d7f9a1c3e5f");

// A user's keys as another edition stores them: the private key wrapped under the KEK of this
// password (salt 00..0f, 1000 iterations), and the data key sealed to the matching public key.
const std::string kPassword = "correct horse battery staple ✓";
const std::vector<std::uint8_t> kSalt = fromHex("000102030405060708090a0b0c0d0e0f");
// An uncompressed P-256 point of 65 bytes: the marker 0x04, then 32 bytes of X and 32 of Y.
const std::vector<std::uint8_t> kPublicKey =
    fromHex("0460fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb67903fe1008b8bc99a41a"
            "e9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299");
// 138 bytes, ending in the same 65-byte point as kPublicKey, so the two constants must change
// together.
const std::vector<std::uint8_t> kPkcs8 = fromHex(
    "308187020100301306072a8648ce3d020106082a8648ce3d030107046d306b0201010420c9afa9d845ba75166b5c"
    "215767b1d6934e50c3db36e89b127b8a622b120f6721a1440342000460fed4ba255a9d31c961eb74c6356d68c049"
    "b8923b61fa6ce669622e60f29fb67903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299");
// A 12-byte iv (b1 to bc), the 138 encrypted bytes of kPkcs8 and a 16-byte tag: 166 bytes.
const std::vector<std::uint8_t> kWrappedPrivateKey = fromHex(
    "b1b2b3b4b5b6b7b8b9babbbccfddd3882a52dc9637debe572e56599acb73dc506ac8d2d580f5b664ef86d5b76d51f7"
    "9abb6f73a2d52257d3c2ef72ac84f2767bdee8e53e44a42dde5446a9f3ebadb055640f4e253d6b1ffad6501c9d64ab"
    "24be5c6596226dab26705485c426db4ccb01fdf0bd684a38862ed32d12d48a6e4ea9813b394ffc8f4239c6d730c7c3"
    "18a1e4b5e16b6ca209af1139ef439aa330b40f1cb58e8e1a57");
// Byte 0 is the length of the ephemeral point, 0x41 = 65. The point fills bytes 1 to 65, the iv
// (c1 to cc) bytes 66 to 77, and the encrypted key with its tag the last 48.
const std::vector<std::uint8_t> kWrappedDek = fromHex(
    "41041ccbe91c075fc7f4f033bfa248db8fccd3565de94bbfb12f3c59ff46c271bf83ce4014c68811f9a21a1fdb2c0e"
    "6113e06db7ca93b7404e78dc7ccd5ca89a4ca9c1c2c3c4c5c6c7c8c9cacbcc94667fe30922eb329dbb149c531b3719"
    "19d4a6bf0da9ef701d96923e010c2aa78424b0b5c587303414038ffaa94a2a8f");

// Runs the operation, drops its result and returns the text of a KeyingError. Other exception
// types pass through and fail the test, and a call that does not throw gives "(no error)", which
// matches none of the expected messages.
template <class Operation> std::string keyingError(Operation&& operation) {
  try {
    operation();
  } catch (const KeyingError& error) {
    return error.what();
  }
  return "(no error)";
}

// Copies the secret into a plain vector so that EXPECT_EQ can compare it and print it on failure.
std::vector<std::uint8_t> bytesOf(const SecretBytes& secret) {
  return {secret.span().begin(), secret.span().end()};
}

TEST(Kek, MatchesTheKnownPbkdf2HmacSha256Vector) {
  // PBKDF2-HMAC-SHA-256("passwd", "salt", 1 iteration): its first 32 bytes (RFC 7914, section 11).
  const auto expected = fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
  const std::string salt = "salt";
  const AesKey derived = deriveKek("passwd", testing::asBytes(salt), 1);
  // The key is not exportable: compare what it encrypts under one iv with the expected key's.
  const auto iv = fromHex("000000000000000000000001");
  // Each wrapBytes call draws one iv. Both are the same, so equal keys give equal output, and it
  // does not matter which argument the compiler evaluates first.
  FixedRandom random({iv, iv});
  EXPECT_EQ(wrapBytes(kDataKey, derived),
            wrapBytes(kDataKey, AesKey(std::span(expected).first<32>())));
}

// The count is a double, so fractions, NaN and infinity can reach the check. NaN compares false
// with both limits, so a test for "below 1 or above the maximum" alone would let it through. The
// message prints numbers as JavaScript does, for example 1e+21.
TEST(Kek, RefusesIterationCountsOutsideTheSaneRangeBeforeDeriving) {
  const struct {
    double iterations;
    std::string shown;
  } cases[] = {
      {0, "0"},
      {-5, "-5"},
      {0.5, "0.5"},
      {10000001, "10000001"},
      {1e21, "1e+21"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(keyingError([&] { deriveKek("password", kSalt, each.iterations); }),
              "kdfIterations must be between 1 and 10000000, got " + each.shown + ".");
  }
}

// Follows the stored chain from password to data key. Each step uses the result of the one before,
// so the separate expectations show where a format first differs.
TEST(Keys, UnwrapsTheKeysOfAnotherEdition) {
  const PrivateKey privateKey =
      unwrapPrivateKey(kWrappedPrivateKey, deriveKek(kPassword, kSalt, 1000));
  EXPECT_EQ(privateKey.publicKey(), kPublicKey);
  // The exported key must match byte for byte, not just be an equivalent encoding of the same key.
  EXPECT_EQ(bytesOf(privateKey.pkcs8()), kPkcs8);
  EXPECT_EQ(bytesOf(unwrapDek(kWrappedDek, privateKey)), kDataKey);
}

TEST(Keys, APrivateKeyUnwrapsOnlyWithTheSamePasswordSaltAndCount) {
  const UserKeypair pair = generateUserKeypair();
  // ASSERT stops the test here on a wrong size, before the next line reads the first byte.
  ASSERT_EQ(pair.publicKey.size(), 65u);
  EXPECT_EQ(pair.publicKey[0], 0x04);
  const auto wrapped = wrapPrivateKey(pair.privateKey, deriveKek(kPassword, kSalt, 1000));
  EXPECT_EQ(unwrapPrivateKey(wrapped, deriveKek(kPassword, kSalt, 1000)).publicKey(),
            pair.publicKey);

  const std::string failed = "Could not unwrap the private key (wrong password or corrupted data).";
  auto otherSalt = kSalt;
  // Flips one bit of the last salt byte, 0f to 0e.
  otherSalt[15] ^= 1;
  auto damaged = wrapped;
  damaged.back() ^= 1;
  // Each pair differs from the working combination in one input: password, salt, count or last
  // wrapped byte. All four must give the same message, so the caller cannot tell a wrong password
  // from damaged data.
  for (const auto& [value, kek] : {
           std::pair{wrapped, deriveKek(kPassword + " ", kSalt, 1000)},
           std::pair{wrapped, deriveKek(kPassword, otherSalt, 1000)},
           std::pair{wrapped, deriveKek(kPassword, kSalt, 1001)},
           std::pair{damaged, deriveKek(kPassword, kSalt, 1000)},
       }) {
    EXPECT_EQ(keyingError([&] { unwrapPrivateKey(value, kek); }), failed);
  }
  // Correctly encrypted bytes that are not a P-256 PKCS#8 key are refused the same way.
  const AesKey kek = deriveKek(kPassword, kSalt, 1000);
  EXPECT_EQ(keyingError([&] { unwrapPrivateKey(wrapBytes(kDataKey, kek), kek); }), failed);
  // Twelve bytes are an iv with nothing after it and fail the length check. Thirteen pass that
  // check and fail in decryption instead, so the message changes between the two.
  EXPECT_EQ(keyingError([&] { unwrapPrivateKey(std::span(wrapped).first(12), kek); }),
            "Wrapped private key is too short.");
  EXPECT_EQ(keyingError([&] { unwrapPrivateKey(std::span(wrapped).first(13), kek); }), failed);
}

TEST(Keys, ByteWrapsOpenOnlyUnderTheirKey) {
  const AesKey key = deriveKek("recovery code", kSalt, 2);
  const auto wrapped = wrapBytes(kDataKey, key);
  // The iv, the 32-byte key and the tag add up to 60 bytes.
  EXPECT_EQ(wrapped.size(), 12 + 32 + 16u);
  EXPECT_EQ(bytesOf(unwrapBytes(wrapped, key)), kDataKey);
  EXPECT_EQ(keyingError([&] { unwrapBytes(wrapped, deriveKek("recovery codf", kSalt, 2)); }),
            "Could not unwrap (wrong key or corrupted data).");
  EXPECT_EQ(keyingError([&] { unwrapBytes(std::span(wrapped).first(12), key); }),
            "Wrapped blob is too short.");
  // 27 bytes leave 15 after the iv, one fewer than a whole tag. That is past the length check, so
  // the general failure is reported.
  EXPECT_EQ(keyingError([&] { unwrapBytes(std::span(wrapped).first(27), key); }),
            "Could not unwrap (wrong key or corrupted data).");
}

TEST(Keys, ADekWrappedToAPublicKeyOpensOnlyWithItsPrivateKey) {
  const UserKeypair recipient = generateUserKeypair();
  const UserKeypair stranger = generateUserKeypair();
  const GeneratedDek dek = generateDek();
  const auto wrapped = wrapDekForPublicKey(dek.dataKey, recipient.publicKey);
  // 1 + 65 + 12 + 32 + 16 = 126. ASSERT guards the indexing and the 66-byte ranges below.
  ASSERT_EQ(wrapped.size(), 126u);
  EXPECT_EQ(wrapped[0], 65);
  EXPECT_EQ(wrapped[1], 0x04);
  EXPECT_EQ(bytesOf(unwrapDek(wrapped, recipient.privateKey)), bytesOf(dek.dataKey));
  // A fresh ephemeral key every time.
  EXPECT_NE(std::vector(wrapped.begin(), wrapped.begin() + 66), [&] {
    // The first 66 bytes are the length byte and the point. The length byte is 65 both times, so a
    // difference must come from the point.
    const auto again = wrapDekForPublicKey(dek.dataKey, recipient.publicKey);
    return std::vector(again.begin(), again.begin() + 66);
  }());
  EXPECT_EQ(keyingError([&] { unwrapDek(wrapped, stranger.privateKey); }),
            "Could not unwrap the DEK (wrong key or corrupted data).");
}

TEST(Keys, UnwrapDekRefusesMalformedValues) {
  const PrivateKey privateKey =
      unwrapPrivateKey(kWrappedPrivateKey, deriveKek(kPassword, kSalt, 1000));
  const std::string failed = "Could not unwrap the DEK (wrong key or corrupted data).";
  // Changes one byte in a copy, so each case starts from the valid value and has a single fault.
  auto changed = [](std::size_t at, std::uint8_t value) {
    auto copy = kWrappedDek;
    copy[at] = value;
    return copy;
  };
  // Wrapping accepts a 31-byte key. It is sealed to the matching public key, so decryption
  // succeeds and the length check after it is what refuses.
  const auto shortDek = wrapDekForPublicKey(std::span(kDataKey).first(31), kPublicKey);
  // The shortest value let through to decryption has 1 + 65 + 12 + 1 = 79 bytes; 78 is still
  // "malformed". Byte 40 lies in the point's Y half and byte 90 in the encrypted key.
  const struct {
    const char* name;
    std::vector<std::uint8_t> wrapped;
    std::string message;
  } cases[] = {
      {"empty", {}, "Wrapped DEK is empty."},
      {"length byte 64", changed(0, 64), "Wrapped DEK is malformed."},
      {"78 bytes", std::vector(kWrappedDek.begin(), kWrappedDek.begin() + 78),
       "Wrapped DEK is malformed."},
      {"79 bytes", std::vector(kWrappedDek.begin(), kWrappedDek.begin() + 79), failed},
      {"point off the curve", changed(40, kWrappedDek[40] ^ 1), failed},
      {"compressed point marker", changed(1, 0x02), failed},
      {"changed ciphertext", changed(90, kWrappedDek[90] ^ 1), failed},
      {"31-byte key inside", shortDek, "Unwrapped DEK has the wrong length."},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(keyingError([&] { unwrapDek(each.wrapped, privateKey); }), each.message) << each.name;
  }
}

TEST(Keys, WrappingToAValueThatIsNotAPublicKeyFails) {
  auto offCurve = kPublicKey;
  // Changes the last byte of Y, which keeps the length and marker right but moves the point off
  // the curve.
  offCurve[64] ^= 1;
  for (const auto& publicKey : {offCurve, std::vector(kPublicKey.begin(), kPublicKey.begin() + 33),
                                std::vector<std::uint8_t>()}) {
    EXPECT_EQ(keyingError([&] { wrapDekForPublicKey(kDataKey, publicKey); }),
              "The public key is not a P-256 public key.");
  }
}

TEST(Keys, FreshMaterialComesFromTheRandomSource) {
  const auto salt = fromHex("101112131415161718191a1b1c1d1e1f");
  const auto dataKey = std::vector<std::uint8_t>(32, 0xAB);
  const auto keyId = std::vector<std::uint8_t>(16, 0xCD);
  // The order matters: newKekSalt draws the 16-byte salt, then generateDek draws the 32-byte key
  // before the 16-byte key id.
  FixedRandom random({salt, dataKey, keyId});
  const auto newSalt = newKekSalt();
  EXPECT_EQ(std::vector(newSalt.begin(), newSalt.end()), salt);
  const GeneratedDek dek = generateDek();
  EXPECT_EQ(bytesOf(dek.dataKey), dataKey);
  EXPECT_EQ(std::vector(dek.keyId.begin(), dek.keyId.end()), keyId);
}

} // namespace
} // namespace quorrel::security
