// The client of the key service: the key functions on /api/finance/keys and the service's
// recovery public key.
#pragma once

#include "client/core/json.h"
#include "client/core/service/service_client.h"
#include "client/security/key_functions.h"
#include "client/security/key_records.h"
#include "client/security/recovery_key.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorrel::security {

inline constexpr std::string_view kKeysPath = "/api/finance/keys";
inline constexpr std::string_view kRecoveryPublicKeyPath = "/api/finance/recovery/pubkey";

inline constexpr std::string_view kRecoveryUnconfiguredCode = "FIN_RECOVERY_UNCONFIGURED";
inline constexpr std::string_view kRecoveryUnavailableMessage =
    "Secure setup is temporarily unavailable on this server. Your data has not been changed — "
    "please try again shortly.";
inline constexpr std::string_view kRecoveryKeyFailureMessage =
    "Could not fetch the recovery key (HTTP {status}).";

// The argument structures below hold views: what they point at must outlive the call.

// The private key wrapped under the password-derived key, with what derived that key.
struct PasswordWrap {
  std::span<const std::uint8_t> privateKeyWrapped;
  std::span<const std::uint8_t> kdfSalt;
  double kdfIterations = 0;
};

// A user's key pair as uploaded: the public key, its password wrap and the user's own copy of the
// data key sealed to that public key.
struct KeyPairUpload {
  std::span<const std::uint8_t> publicKey;
  PasswordWrap passwordWrap;
  std::span<const std::uint8_t> dekWrapped;
};

// One member's copy of a new data key.
struct MemberDekCopy {
  std::string_view userId;
  std::span<const std::uint8_t> dekWrapped;
};

// Everything a data-key rotation replaces at once: the document re-sealed under the new key, every
// member's copy of it and, unless the household is advanced, the server copy.
struct DekRotation {
  double expectedVersion = 0;
  std::string_view newDekKeyId;
  std::span<const std::uint8_t> docEnc;
  std::span<const MemberDekCopy> wraps;
  std::optional<std::string_view> revokedUserId;
  std::optional<std::span<const std::uint8_t>> serverWrapped;
  // Sent only beside a server copy.
  std::optional<std::string_view> serverKeyFingerprint;
};

// Made once per running client and shared; it keeps no state of its own, so it may be used from
// several threads as the service client may. Network failures come through as the service
// client's OfflineError. Every failure answer raises KeyRateLimitError (429) or KeyRpcError.
class KeyServiceClient {
public:
  // `service` carries the origin, the access token and the cookies, and must outlive this client.
  explicit KeyServiceClient(const service::ServiceClient& service) : service_(service) {}

  // Calls a key function with `params` (an object, byte strings as "\x" literals) and returns its
  // result, null when there is none. A byte-string parameter in any other form raises
  // ByteParameterError before anything is sent. A call carrying p_server_key_fingerprint that the
  // service answers with code PGRST202 (no function takes that parameter) is made once more
  // without it.
  json::Document call(KeyFunction function, const json::Value& params) const;

  // UUIDs travel as text.
  void initKeys(const KeyPairUpload& keys, std::string_view dekKeyId) const;
  ServerKeyRecord getMyKeys() const;
  // Returns the service's result; null when `expectedKekVersion` no longer matches.
  json::Document rewrapPrivateKey(double expectedKekVersion, const PasswordWrap& wrap) const;
  void resetMyKeypair(const KeyPairUpload& keys) const;
  // Failures still raise; every caller ignores them.
  void claimOwner() const;

  MemberPublicKey getMemberPublicKey(std::string_view email) const;
  void addMember(std::string_view memberUserId, std::span<const std::uint8_t> dekWrapped,
                 std::string_view dekKeyId) const;
  // A result that is not a list reads as no members.
  std::vector<HouseholdMember> listMembers() const;
  void requestMemberRecovery(std::span<const std::uint8_t> newPublicKey) const;
  std::vector<MemberRecoveryRequest> listRecoveryRequests() const;
  void completeMemberRecovery(std::string_view userId, std::span<const std::uint8_t> dekWrapped,
                              std::string_view dekKeyId) const;
  // Returns the service's result; null when it refused the expected version.
  json::Document rotateDek(const DekRotation& rotation) const;

  void setServerWrap(std::span<const std::uint8_t> dekWrapped, std::string_view dekKeyId,
                     std::optional<std::string_view> serverKeyFingerprint) const;
  ServerCopyRecord getServerWrap() const;
  void enableAdvanced() const;
  void setRecoveryCode(std::span<const std::uint8_t> wrappedDek,
                       std::span<const std::uint8_t> kdfSalt, double kdfIterations,
                       std::string_view dekKeyId) const;
  RecoveryCodeRecord getRecoveryCode() const;

  // The service's recovery public key with its fingerprint; nullopt when the service has none.
  // Fails with KeyRpcError: kRecoveryUnavailableMessage for a 503 with kRecoveryUnconfiguredCode,
  // kRecoveryKeyFailureMessage for any other failure answer.
  std::optional<RecoveryPublicKey> recoveryPublicKey() const;

private:
  json::Document send(KeyFunction function, const json::Value& params) const;

  const service::ServiceClient& service_;
};

} // namespace quorrel::security
