// The records the key service answers with, read tolerantly from its JSON results.
#pragma once

#include "client/core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorrel::security {

using ByteString = std::vector<std::uint8_t>;

// Byte strings arrive as Base64 text. A member that is missing, null, an empty text or of another
// type reads as absent; Base64 that does not decode raises KeyAnswerError naming the member.
// Numbers stay as the service sent them (JSON numbers), because versions are sent back verbatim.

// The signed-in user's keys as the service holds them (finance_get_my_keys).
struct ServerKeyRecord {
  std::optional<std::string> acctId;
  std::optional<ByteString> publicKey;         // 65-byte raw point
  std::optional<ByteString> privateKeyWrapped; // under the password-derived key
  std::optional<ByteString> kdfSalt;
  std::optional<double> kdfIterations;
  // Sent back as the expected version of a re-wrap; the service refuses a stale one.
  std::optional<double> kekVersion;
  std::optional<ByteString> dekWrapped; // the data key sealed to publicKey
  std::optional<std::string> dekKeyId;

  // The account's keys exist once both the public key and the user's data-key copy are there.
  bool setUp() const { return publicKey.has_value() && dekWrapped.has_value(); }
};

// The copy of the data key sealed to the service's recovery key (finance_get_server_wrap).
struct ServerCopyRecord {
  std::optional<std::string> tier; // "recoverable" or "advanced"
  std::optional<ByteString> dekWrapped;
  std::optional<std::string> dekKeyId;
  std::optional<double> serverKeyVersion;
  // The fingerprint of the recovery key the copy was sealed to. Older services leave the member
  // out (serverKeyFingerprintReported false); a reported null, or a value that is not text, leaves
  // serverKeyFingerprint empty with serverKeyFingerprintReported true.
  std::optional<std::string> serverKeyFingerprint;
  bool serverKeyFingerprintReported = false;
};

// The copy of the data key wrapped under a recovery code (finance_get_recovery_code).
struct RecoveryCodeRecord {
  bool present = false; // only when the service says true
  bool stale = false;   // likewise
  std::optional<ByteString> wrappedDek;
  std::optional<ByteString> kdfSalt;
  std::optional<double> kdfIterations;
  std::optional<std::string> dekKeyId;
};

// A person in the household (finance_list_members); missing texts read as empty.
struct HouseholdMember {
  std::string userId;
  std::string email;
  std::string role;  // "owner" for the household's owner; empty is shown as "member"
  bool self = false; // the signed-in user
};

// Someone who is invited to the household (finance_get_member_pubkey).
struct MemberPublicKey {
  std::optional<std::string> userId;
  std::optional<ByteString> publicKey;
};

// A member who lost their keys and asks for the data key under a new key pair
// (finance_list_recovery_requests).
struct MemberRecoveryRequest {
  std::string userId;
  std::optional<ByteString> newPublicKey;
  std::string requestedAt;
};

// Each reader accepts any JSON value; anything but an object gives a record with nothing in it.
ServerKeyRecord readServerKeyRecord(const json::Value& result);
ServerCopyRecord readServerCopyRecord(const json::Value& result);
RecoveryCodeRecord readRecoveryCodeRecord(const json::Value& result);
MemberPublicKey readMemberPublicKey(const json::Value& result);
// Anything but a list is an empty list; entries that are not objects are skipped.
std::vector<HouseholdMember> readHouseholdMembers(const json::Value& result);
std::vector<MemberRecoveryRequest> readMemberRecoveryRequests(const json::Value& result);

} // namespace quorrel::security
