// The finance envelope: the household's document as compressed, encrypted bytes.
//
//   offset 0   4 bytes  magic "FEN1" (70, 69, 78, 49)
//          4   1 byte   version, 1
//          5  16 bytes  key id of the data key that sealed it
//         21  12 bytes  AES-GCM iv, fresh for every seal
//         33  rest      AES-256-GCM of the raw-DEFLATE-compressed UTF-8 text, 16-byte tag at the
//         end
//
// The header is not authenticated (no additional data goes into the tag), so the key id can be
// read, and changed, without the key; it only tells callers which key to use.
#pragma once

#include "client/security/key_id.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::security {

inline constexpr std::array<std::uint8_t, 4> kEnvelopeMagic = {70, 69, 78, 49};
inline constexpr std::uint8_t kEnvelopeVersion = 1;
inline constexpr std::size_t kEnvelopeHeaderSize = 33;
// The service takes documents of at most 20 MB of JSON; beyond this margin a text is refused when
// sealing and an envelope when opening, so a crafted envelope cannot inflate to exhaust memory.
inline constexpr std::size_t kEnvelopeTextLimit = 64u << 20;

struct EnvelopeHeader {
  std::uint8_t version = 0;
  KeyId keyId{};
};

// Checks the key id's length (16), then the key's (32), both as EnvelopeError, then compresses and
// encrypts under a fresh iv. A text that is not well-formed UTF-8 is sealed as a JavaScript
// TextEncoder would encode it; a text above the limit raises EnvelopeError.
std::vector<std::uint8_t> sealEnvelope(std::string_view text, std::span<const std::uint8_t> dataKey,
                                       std::span<const std::uint8_t> keyId);

// Checks the header (as readEnvelopeHeader) and the key's length, then decrypts, decompresses and
// decodes UTF-8 (malformed sequences become U+FFFD). Never compares the envelope's key id with
// the key. Every failure raises EnvelopeError; a failure to decrypt cannot tell a wrong key from
// damaged bytes.
std::string openEnvelope(std::span<const std::uint8_t> envelope,
                         std::span<const std::uint8_t> dataKey);

// At least 33 bytes beginning with the magic; the version is not looked at.
bool isFinanceEnvelope(std::span<const std::uint8_t> bytes);

// The version (always 1) and key id, for telling which key sealed an envelope without the key.
// Raises the header errors of opening.
EnvelopeHeader readEnvelopeHeader(std::span<const std::uint8_t> envelope);

} // namespace quorrel::security
