// Sealing and opening finance envelopes: layout, refusals and their messages, the inflate limit.
#include "client/security/aes_key.h"
#include "client/security/envelope.h"
#include "client/security/envelope_error.h"
#include "client/security/key_wrapping.h"
#include "client/security/raw_deflate.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace quorrel::security {
namespace {

using testing::asBytes;
using testing::FixedRandom;
using testing::fromHex;

// Made with node's crypto and zlib (deflateRawSync at its default level) from the values below.
const std::vector<std::uint8_t> kDataKey =
    fromHex("8f3a1c5e7b9d2f4061a3c5e7f9b1d3f52a4c6e8091b3d5f7193b5d7f9a1c3e5f");
// Bytes 5 to 20 of kEnvelope are this id without its hyphens, from 6f 96 19 to 64 ff.
const std::string kKeyIdText = "6f9619ff-8b86-4d01-b42d-00c04fc964ff";
// These twelve bytes stand at 21 to 32 in kEnvelope. The sealing test makes the random source hand
// them out, so that its header can be compared with that one.
const std::vector<std::uint8_t> kIv = fromHex("a1a2a3a4a5a6a7a8a9aaabac");
// Holds characters of two, three and four UTF-8 bytes (é, ✓ and 🍕), so a slip in text handling
// changes the result.
const std::string kText =
    "{\"version\":3,\"transactions\":[{\"payee\":\"Café Léa\",\"amount\":-12.5,"
    "\"note\":\"“quoted” – ✓ 🍕\"}]}";
// The layout is the magic "FEN1" in bytes 0 to 3, the version in byte 4, the key id in 5 to 20 and
// the IV in 21 to 32. The encrypted, deflated text and its tag follow from byte 33.
const std::vector<std::uint8_t> kEnvelope = fromHex(
    "46454e31016f9619ff8b864d01b42d00c04fc964ffa1a2a3a4a5a6a7a8a9aaabacb38d32c5a7990cd42a0747f4c8f4"
    "5b649998195594be7f43987b4e0956bbc3e1d0409091d0ca5a67decb3ea227ccfbf3443d1fd0ad6d39678a3df45004"
    "73d4f3efa59115612435350fd9dfb52d2762b4e8b4d88df4c2158831a13b38d2f636001dac03f5cbb0305da1c1faff"
    "bb1829a66ce571364d3601d8dc");

// Turns the outcome of opening into a string, so that tables can compare messages directly. Other
// exception types are not caught here and fail the test.
std::string openError(std::span<const std::uint8_t> envelope, std::span<const std::uint8_t> key) {
  try {
    openEnvelope(envelope, key);
  } catch (const EnvelopeError& error) {
    return error.what();
  }
  // No refusal has this text, so an envelope that opens unexpectedly fails the comparison.
  return "(opened)";
}

// An envelope around arbitrary plaintext bytes, for content a sealing client would never write.
std::vector<std::uint8_t> envelopeAround(std::span<const std::uint8_t> plaintext) {
  // Keeps the magic, version and key id, 4 + 1 + 16 = 21 bytes. What wrapBytes returns goes where
  // the IV, ciphertext and tag belong.
  std::vector<std::uint8_t> envelope(kEnvelope.begin(), kEnvelope.begin() + 21);
  // Uses the right key, so decryption succeeds and any refusal comes from the content. first<32>()
  // requires kDataKey to hold at least 32 bytes.
  const auto sealed = wrapBytes(plaintext, AesKey(std::span(kDataKey).first<32>()));
  envelope.insert(envelope.end(), sealed.begin(), sealed.end());
  return envelope;
}

// A raw DEFLATE stream of one fixed-Huffman block that inflates to `size` zero bytes: a literal
// zero, then copies of the previous 258 bytes, 13 bits each.
std::vector<std::uint8_t> zerosBomb(std::size_t size) {
  std::vector<std::uint8_t> stream;
  // Position of the next free bit in the last byte; 0 means that a new byte has to be added first.
  unsigned bit = 0;
  auto put = [&](std::uint32_t value, int count) { // DEFLATE packs fields from the low bit
    for (int at = 0; at < count; ++at) {
      if (bit == 0) stream.push_back(0);
      stream.back() |= static_cast<std::uint8_t>(((value >> at) & 1) << bit);
      bit = (bit + 1) % 8;
    }
  };
  // Sends one bit at a time, as put() alone would write the code in reverse. After the block
  // header's bits 1, 1, 0, the first five bits of 0x30 are 0, 0, 1, 1, 0, which makes the first
  // byte 0x63.
  auto code = [&](std::uint32_t value, int length) { // Huffman codes go high bit first
    for (int at = length - 1; at >= 0; --at)
      put(value >> at, 1);
  };
  put(1, 1);     // final block
  put(1, 2);     // fixed Huffman codes
  code(0x30, 8); // literal 0
  // Whole copies are written, so the result may exceed `size`: for 1000, four copies give 1 + 4 *
  // 258 = 1033 zeros.
  for (std::size_t made = 1; made < size; made += 258) {
    code(0xC5, 8); // length 258
    code(0, 5);    // distance 1
  }
  code(0, 7); // end of block
  return stream;
}

// Reads an envelope that this code did not make. A layout change made alike in sealing and opening
// would still pass the round trips but fails here.
TEST(Envelope, OpensAnEnvelopeSealedByAnotherEdition) {
  EXPECT_EQ(openEnvelope(kEnvelope, kDataKey), kText);
  const EnvelopeHeader header = readEnvelopeHeader(kEnvelope);
  EXPECT_EQ(header.version, 1);
  EXPECT_EQ(keyIdToText(header.keyId), kKeyIdText);
}

TEST(Envelope, SealsWithTheHeaderLayoutAndADrawnIv) {
  std::vector<std::uint8_t> envelope;
  {
    // The block limits the fixed random source to the sealing call.
    FixedRandom random({kIv});
    envelope = sealEnvelope(kText, kDataKey, keyIdFromText(kKeyIdText));
  }
  // An assertion, because the next lines take iterators up to byte 33.
  ASSERT_GT(envelope.size(), kEnvelopeHeaderSize + 16);
  // Compares the header and IV and leaves out the rest, since another deflate implementation may
  // compress the same text to different bytes.
  EXPECT_EQ(std::vector(envelope.begin(), envelope.begin() + 33),
            std::vector(kEnvelope.begin(), kEnvelope.begin() + 33));
  EXPECT_EQ(openEnvelope(envelope, kDataKey), kText);
}

// With no fixed random source each call draws a new IV, so the same text, key and id must still
// give different bytes.
TEST(Envelope, SealingTwiceGivesDifferentEnvelopesThatBothOpen) {
  const KeyId keyId = keyIdFromText(kKeyIdText);
  const auto first = sealEnvelope(kText, kDataKey, keyId);
  const auto second = sealEnvelope(kText, kDataKey, keyId);
  EXPECT_NE(first, second);
  EXPECT_EQ(openEnvelope(first, kDataKey), kText);
  EXPECT_EQ(openEnvelope(second, kDataKey), kText);
}

TEST(Envelope, TextsRoundTrip) {
  std::string large;
  // Rows take about 50 bytes, so 3 MiB is reached near row 63,000 and row * 7919 stays near 500
  // million, within an int. The varying numbers keep the text from being one short repeated
  // pattern.
  for (int row = 0; large.size() < (3u << 20); ++row) {
    large += "{\"id\":\"" + std::to_string(row * 7919 % 100003) +
             "\",\"amount\":" + std::to_string(row % 977) + ".25,\"payee\":\"Café " +
             std::to_string(row % 31) + "\"},";
  }
  // The empty text and a leading byte order mark must come back unchanged; a decoder that strips
  // the mark would fail here.
  for (const std::string& text : {std::string(), std::string("\xEF\xBB\xBF{}"), large}) {
    EXPECT_EQ(openEnvelope(sealEnvelope(text, kDataKey, keyIdFromText(kKeyIdText)), kDataKey),
              text);
  }
}

// In the first case both lengths are wrong and the message must be the one about the id, which
// fixes the order of the checks.
TEST(Envelope, SealChecksTheKeyIdBeforeTheKey) {
  const std::vector<std::uint8_t> shortKey(31, 7);
  const std::vector<std::uint8_t> shortId(15, 1);
  const KeyId keyId = keyIdFromText(kKeyIdText);
  const struct {
    std::span<const std::uint8_t> key;
    std::span<const std::uint8_t> id;
    std::string message;
  } cases[] = {
      {shortKey, shortId, "keyId must be 16 bytes, got 15."},
      {kDataKey, shortId, "keyId must be 16 bytes, got 15."},
      {shortKey, keyId, "Data key must be 32 bytes, got 31."},
      {{}, keyId, "Data key must be 32 bytes, got 0."},
  };
  for (const auto& each : cases) {
    try {
      sealEnvelope("{}", each.key, each.id);
      ADD_FAILURE() << "sealed: " << each.message;
    } catch (const EnvelopeError& error) {
      EXPECT_EQ(error.what(), each.message);
    }
  }
}

// The order is length and magic, version, key length, then decryption. Version 0 with a 31-byte
// key must report the version, so the key is looked at later.
TEST(Envelope, OpenRefusesWithTheMessageOfTheFirstFailedCheck) {
  const std::string badMagic = "Not a finance envelope (bad magic).";
  const std::string decryption = "Decryption failed (wrong key or corrupted envelope).";
  auto changed = [](std::size_t at, std::uint8_t value) {
    auto copy = kEnvelope;
    copy[at] = value;
    return copy;
  };
  // The 33 bytes up to the end of the IV. This is long enough to pass the magic check but has no
  // tag, so it fails as a decryption error; one byte less counts as bad magic.
  const std::vector<std::uint8_t> header(kEnvelope.begin(), kEnvelope.begin() + 33);
  const std::vector<std::uint8_t> shortKey(31, 7);
  auto wrongKey = kDataKey;
  wrongKey[0] ^= 1;
  const struct {
    const char* name;
    std::vector<std::uint8_t> envelope;
    std::span<const std::uint8_t> key;
    std::string message;
  } cases[] = {
      {"empty", {}, kDataKey, badMagic},
      {"32 bytes of header", std::vector(header.begin(), header.end() - 1), kDataKey, badMagic},
      {"other magic", changed(3, '2'), kDataKey, badMagic},
      {"version 2", changed(4, 2), kDataKey, "Unsupported envelope version 2 (expected 1)."},
      {"version 0 and a short key", changed(4, 0), shortKey,
       "Unsupported envelope version 0 (expected 1)."},
      {"short key", kEnvelope, shortKey, "Data key must be 32 bytes, got 31."},
      {"header only", header, kDataKey, decryption},
      {"tag cut short", std::vector(kEnvelope.begin(), kEnvelope.end() - 1), kDataKey, decryption},
      {"changed iv", changed(21, kEnvelope[21] ^ 0x80), kDataKey, decryption},
      {"wrong key", kEnvelope, wrongKey, decryption},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(openError(each.envelope, each.key), each.message) << each.name;
  }
  // Flips the lowest bit of each byte after the IV in turn. Each must give the decryption message,
  // not the decompression one, so damaged content is refused by the tag before its inflation can
  // be reported.
  for (std::size_t at = 33; at < kEnvelope.size(); ++at) {
    EXPECT_EQ(openError(changed(at, kEnvelope[at] ^ 0x01), kDataKey), decryption) << "byte " << at;
  }
}

TEST(Envelope, TheKeyIdIsNotAuthenticated) {
  auto envelope = kEnvelope;
  // Byte 5 is the first byte of the key id: 0x6f ^ 0xff = 0x90, hence the "90" in the expected
  // text. Opening uses the key it is given, so the text still comes out.
  envelope[5] ^= 0xFF;
  EXPECT_EQ(openEnvelope(envelope, kDataKey), kText);
  EXPECT_EQ(keyIdToText(readEnvelopeHeader(envelope).keyId),
            "909619ff-8b86-4d01-b42d-00c04fc964ff");
}

// Recognition is wider than reading: version 9 is recognised as an envelope, yet
// readEnvelopeHeader throws for it. The "FEN2" text is longer than 33 bytes, so its magic alone
// rules it out.
TEST(Envelope, RecognisesEnvelopesByLengthAndMagicOnly) {
  auto otherVersion = kEnvelope;
  otherVersion[4] = 9;
  EXPECT_TRUE(isFinanceEnvelope(kEnvelope));
  EXPECT_TRUE(isFinanceEnvelope(otherVersion));
  EXPECT_TRUE(isFinanceEnvelope(std::span(kEnvelope).first(33)));
  EXPECT_FALSE(isFinanceEnvelope(std::span(kEnvelope).first(32)));
  EXPECT_FALSE(isFinanceEnvelope(asBytes("FEN2\x01 and then enough bytes to be long enough")));
  EXPECT_THROW(readEnvelopeHeader(otherVersion), EnvelopeError);
}

TEST(Envelope, RefusesContentThatInflatesBeyondTheLimit) {
  // Under half a megabyte that would inflate past the limit.
  const auto bomb = zerosBomb(kEnvelopeTextLimit + 1);
  // With the 64 MiB limit the message names, the stream needs 260,112 copies of 13 bits, about 423
  // kB.
  ASSERT_LT(bomb.size(), 1u << 19);
  EXPECT_EQ(openError(envelopeAround(bomb), kDataKey),
            "The envelope's document is too large to open (more than 64 MiB).");

  // Never written or read: the length alone is refused.
  const std::unique_ptr<char[]> tooLarge(new char[kEnvelopeTextLimit + 1]);
  try {
    sealEnvelope(std::string_view(tooLarge.get(), kEnvelopeTextLimit + 1), kDataKey,
                 keyIdFromText(kKeyIdText));
    ADD_FAILURE() << "sealed a text no client could open";
  } catch (const EnvelopeError& error) {
    EXPECT_STREQ(error.what(), "The document is too large to seal (more than 64 MiB).");
  }
}

// Each content is encrypted under the right key, so the refusal comes from inflating. The contents
// are empty, a stream with one byte after its end, a stream without its last two bytes, and 0xff
// bytes, whose first block has the reserved type 3.
TEST(Envelope, RefusesContentThatIsNotOneDeflateStream) {
  const std::string corrupt =
      "The envelope's document could not be decompressed (corrupted envelope).";
  const Deflated valid = deflateRaw(asBytes(kText));
  std::vector<std::uint8_t> withJunk(valid.span().begin(), valid.span().end());
  withJunk.push_back(0);
  const std::vector<std::uint8_t> cutShort(valid.span().begin(), valid.span().end() - 2);
  for (const auto& content :
       {std::vector<std::uint8_t>(), withJunk, cutShort, fromHex("ffffffffffffffff")}) {
    EXPECT_EQ(openError(envelopeAround(content), kDataKey), corrupt);
  }
}

TEST(Envelope, TextIsReadAndWrittenAsJavaScriptDoes) {
  // Malformed bytes inside an envelope open as U+FFFD.
  const Deflated malformed = deflateRaw(asBytes("{\"a\":\"\xFF\"}"));
  EXPECT_EQ(openEnvelope(envelopeAround(malformed.span()), kDataKey), "{\"a\":\"\uFFFD\"}");
  // A lone surrogate kept in WTF-8 is sealed as U+FFFD, as TextEncoder writes it.
  const auto sealed = sealEnvelope("\"\xED\xA0\xBD\"", kDataKey, keyIdFromText(kKeyIdText));
  // The three bytes ED A0 BD are one surrogate, U+D83D, and become one U+FFFD, not one for each
  // byte.
  EXPECT_EQ(openEnvelope(sealed, kDataKey), "\"\uFFFD\"");
}

// Shows that the hand-built stream inflates fully when the limit allows it. Otherwise the limit
// test above could be refused for a malformed stream instead of its size.
TEST(RawDeflate, TheTestBombIsAValidStream) {
  const Inflated small = inflateRaw(zerosBomb(1000), 2000);
  EXPECT_EQ(small.status, InflateStatus::Done);
  EXPECT_EQ(small.data, std::string(1 + 4 * 258, '\0'));
}

// The limit is inclusive: 1000 bytes fit a limit of 1000, and 999 refuses them.
TEST(RawDeflate, StopsAtTheLimitAndNotBefore) {
  const std::string text(1000, 'x');
  const Deflated compressed = deflateRaw(asBytes(text));
  const Inflated exact = inflateRaw(compressed.span(), 1000);
  EXPECT_EQ(exact.status, InflateStatus::Done);
  EXPECT_EQ(exact.data, text);
  EXPECT_EQ(inflateRaw(compressed.span(), 999).status, InflateStatus::TooLarge);
}

} // namespace
} // namespace quorrel::security
