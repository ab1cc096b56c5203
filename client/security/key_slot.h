// The in-memory key slot: the unlocked keys of the signed-in household, never stored.
// The rules for filling, proving and clearing it live with the unlock flow.
#pragma once

#include "client/security/key_id.h"
#include "client/security/private_key.h"
#include "client/security/secret_bytes.h"

#include <cstdint>
#include <optional>

namespace quorrel::security {

// The data key in use and the id it seals envelopes under.
struct ActiveKeyMaterial {
  SecretBytes dataKey;
  KeyId keyId{};
};

struct KeySlot {
  std::optional<ActiveKeyMaterial> material;
  std::optional<PrivateKey> privateKey;
  // True once the data key has been shown to open the household's envelope.
  bool proven = false;
  // Advances with every change of keys, so work begun under older keys can tell it lost the race.
  std::uint64_t epoch = 0;
};

} // namespace quorrel::security
