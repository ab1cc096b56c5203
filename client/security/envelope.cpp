// Sealing and opening finance envelopes.
#include "client/security/envelope.h"

#include "client/core/random.h"
#include "client/security/aes_gcm.h"
#include "client/security/crypto_service.h"
#include "client/security/data_key.h"
#include "client/security/envelope_error.h"
#include "client/security/raw_deflate.h"
#include "client/security/utf8_text.h"

#include <algorithm>
#include <optional>

namespace quorrel::security {
namespace {

// Packs text into an envelope and reads it back. Sealing repairs the UTF-8 where needed,
// compresses and then encrypts; opening checks the header, decrypts, decompresses and decodes. The
// magic, version, key id and iv stand in front of the ciphertext and its tag, and both directions
// use the same offsets, so they must change together. Opening does not compare the stored key id
// with anything: choosing the matching data key is left to the caller, and a wrong one shows up as
// a failed decryption.
constexpr std::size_t kVersionOffset = 4;
constexpr std::size_t kKeyIdOffset = 5;
constexpr std::size_t kIvOffset = kKeyIdOffset + kKeyIdSize;

void checkDataKey(std::span<const std::uint8_t> dataKey) {
  if (dataKey.size() != kDataKeySize) {
    throw EnvelopeError("Data key must be 32 bytes, got " + std::to_string(dataKey.size()) + ".");
  }
}

std::span<const std::uint8_t> asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::vector<std::uint8_t> sealEnvelope(std::string_view text, std::span<const std::uint8_t> dataKey,
                                       std::span<const std::uint8_t> keyId) {
  if (keyId.size() != kKeyIdSize) {
    throw EnvelopeError("keyId must be " + std::to_string(kKeyIdSize) + " bytes, got " +
                        std::to_string(keyId.size()) + ".");
  }
  checkDataKey(dataKey);
  // Larger text would seal into an envelope that no client opens.
  if (text.size() > kEnvelopeTextLimit) {
    throw EnvelopeError("The document is too large to seal (more than 64 MiB).");
  }
  // Declared outside the branch because `text` is made to view it and is read again by the
  // compression below.
  std::optional<std::string> repaired;
  if (!isWellFormedUtf8(text)) {
    repaired = encodeUtf8(text);
    text = *repaired;
  }
  // Compression has to come before encryption, since ciphertext looks random and no longer
  // shrinks.
  const Deflated compressed = deflateRaw(asBytes(text));
  return withCryptoService<EnvelopeError>([&] {
    std::vector<std::uint8_t> envelope(kEnvelopeHeaderSize + compressed.size + kGcmTagSize);
    std::copy(kEnvelopeMagic.begin(), kEnvelopeMagic.end(), envelope.begin());
    envelope[kVersionOffset] = kEnvelopeVersion;
    std::copy(keyId.begin(), keyId.end(), envelope.begin() + kKeyIdOffset);
    const auto iv = std::span(envelope).subspan(kIvOffset, kGcmIvSize);
    // This writes the iv straight into the envelope, where openEnvelope looks for it, and must
    // happen before the encryption reads it.
    randomSource().fill(iv);
    encryptAesGcm(dataKey, iv, compressed.span(), std::span(envelope).subspan(kEnvelopeHeaderSize));
    return envelope;
  });
}

std::string openEnvelope(std::span<const std::uint8_t> envelope,
                         std::span<const std::uint8_t> dataKey) {
  // Called for its checks alone: it proves that a whole header is there, which the subspans below
  // rely on.
  readEnvelopeHeader(envelope);
  checkDataKey(dataKey);
  const auto sealed = envelope.subspan(kEnvelopeHeaderSize);
  const auto iv = envelope.subspan(kIvOffset, kGcmIvSize);
  // A body shorter than a tag gets an empty buffer instead of a size wrapped around below zero.
  // decryptAesGcm then refuses it, so a 10-byte body ends in the "Decryption failed" error.
  std::vector<std::uint8_t> compressed(sealed.size() >= kGcmTagSize ? sealed.size() - kGcmTagSize
                                                                    : 0);
  const bool decrypted = withCryptoService<EnvelopeError>(
      [&] { return decryptAesGcm(dataKey, iv, sealed, compressed); });
  if (!decrypted) throw EnvelopeError("Decryption failed (wrong key or corrupted envelope).");
  // The limit keeps a small body from expanding without bound, and is the same one sealing applies
  // to its text.
  Inflated text = inflateRaw(compressed, kEnvelopeTextLimit);
  switch (text.status) {
  case InflateStatus::Done:
    return decodeUtf8(std::move(text.data));
  case InflateStatus::TooLarge:
    throw EnvelopeError("The envelope's document is too large to open (more than 64 MiB).");
  case InflateStatus::Corrupt:
    break;
  }
  throw EnvelopeError("The envelope's document could not be decompressed (corrupted envelope).");
}

bool isFinanceEnvelope(std::span<const std::uint8_t> bytes) {
  // The size test comes first to keep the comparison inside the bytes. True says nothing of the
  // version or contents: an envelope of version 2 passes here and is refused by
  // readEnvelopeHeader.
  return bytes.size() >= kEnvelopeHeaderSize &&
         std::equal(kEnvelopeMagic.begin(), kEnvelopeMagic.end(), bytes.begin());
}

EnvelopeHeader readEnvelopeHeader(std::span<const std::uint8_t> envelope) {
  if (!isFinanceEnvelope(envelope)) throw EnvelopeError("Not a finance envelope (bad magic).");
  EnvelopeHeader header;
  header.version = envelope[kVersionOffset];
  if (header.version != kEnvelopeVersion) {
    throw EnvelopeError("Unsupported envelope version " + std::to_string(header.version) +
                        " (expected 1).");
  }
  std::copy_n(envelope.begin() + kKeyIdOffset, kKeyIdSize, header.keyId.begin());
  return header;
}

} // namespace quorrel::security
