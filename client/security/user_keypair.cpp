// Making the user's key pair.
#include "client/security/user_keypair.h"

#include "client/security/crypto_service.h"
#include "client/security/keying_error.h"

namespace quorrel::security {

// Generates a private key and derives its public half inside withCryptoService, which is given
// KeyingError as the error to raise.
UserKeypair generateUserKeypair() {
  return withCryptoService<KeyingError>([] {
    PrivateKey privateKey = PrivateKey::generate();
    // Taken before the private key is moved into the result.
    auto publicKey = privateKey.publicKey();
    return UserKeypair{std::move(publicKey), std::move(privateKey)};
  });
}

} // namespace quorrel::security
