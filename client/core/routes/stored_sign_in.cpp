// Reading the stored sign-in from the object store.
#include "client/core/routes/stored_sign_in.h"

#include "client/core/json_access.h"
#include "client/core/storage/key_value_store.h"
#include "client/core/storage/offline_accounts.h"

namespace quorrel::routes {

// Turns two stored records into one sign-in value whose parts are filled independently: an
// identity without a `user` still sets identityStored but leaves userId() empty.
std::string StoredSignIn::userId() const {
  return user ? std::string(json::stringMember(*user, "id")) : std::string();
}

StoredSignIn readStoredSignIn(storage::KeyValueStore& objects) {
  StoredSignIn signIn;
  if (std::optional<json::Document> identity = objects.get(storage::kAuthIdentityKey)) {
    signIn.identityStored = true;
    if (const json::Value* user = json::objectMember(*identity, "user")) {
      // The member lives inside the identity document, which ends with this block, so the user
      // needs a document of its own.
      auto copy = std::make_shared<json::Document>();
      json::copyInto(*copy, *user);
      signIn.user = std::move(copy);
    }
  }
  const std::optional<json::Document> ended = objects.get(kAuthEndedKey);
  // Only a JSON true counts; a missing record or a 1 reads as not ended.
  signIn.ended = ended && ended->IsTrue();
  return signIn;
}

} // namespace quorrel::routes
