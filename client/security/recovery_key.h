// The hosted service's recovery public key: its fingerprint, and whether a server copy still
// matches it.
#pragma once

#include "client/security/key_records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorrel::security {

struct RecoveryPublicKey {
  ByteString publicKey; // 65-byte raw point
  std::string fingerprint;
};

// The first 8 bytes of the SHA-256 digest of the key's raw bytes, as 16 lower-case hexadecimal
// digits. Raises KeyingError when the cryptography service is missing.
std::string recoveryKeyFingerprint(std::span<const std::uint8_t> publicKey);

// True when a recoverable server copy was sealed to another recovery key than the current one.
// A service that does not report the copy's fingerprint, or an unknown current fingerprint,
// never counts as a mismatch; a reported null does, since nothing shows it is the current key.
bool sealedToOtherRecoveryKey(const ServerCopyRecord& copy,
                              const std::optional<std::string>& currentFingerprint);

} // namespace quorrel::security
