// The cloud sign-in stored on this device, as the root load reads it: the identity record
// (`auth:identity`) and whether the service ended the session (`auth:ended`).
#pragma once

#include "client/core/json.h"

#include <memory>
#include <string>

namespace quorrel::storage {
class KeyValueStore;
}

namespace quorrel::routes {

inline constexpr std::string_view kAuthEndedKey = "auth:ended";

struct StoredSignIn {
  bool identityStored = false;
  // The identity's `user` (at least `id` and `email`); null when the identity has none.
  std::shared_ptr<const json::Document> user;
  bool ended = false;

  // The user's `id`; empty when there is none.
  std::string userId() const;
};

// Throws StorageError when the store cannot be read.
StoredSignIn readStoredSignIn(storage::KeyValueStore& objects);

} // namespace quorrel::routes
