// Reading the key service's results into records.
#include "client/security/key_records.h"

#include "client/core/json_access.h"
#include "client/security/byte_encoding.h"
#include "client/security/key_service_errors.h"

namespace quorrel::security {
namespace {

// Turns the service's JSON results into records that own their data, so they outlive the parsed
// answer. Each record reader picks its members through small field helpers, and the two list
// readers share readList. Missing or mistyped members become absent or empty values; only Base64
// that does not decode raises. An empty text counts as present when read as optional text, but as
// absent when read as bytes.
std::optional<std::string> textField(const json::Value& record, std::string_view name) {
  const json::Value* value = json::member(record, name);
  if (value == nullptr || !value->IsString()) return std::nullopt;
  return std::string(json::asStringView(*value));
}

// The member's name goes into the error, so the failure can be traced to one field. Because an
// empty text is absent, a record with an empty publicKey is not setUp().
std::optional<ByteString> bytesField(const json::Value& record, std::string_view name) {
  const std::string_view text = json::stringMember(record, name);
  if (text.empty()) return std::nullopt;
  std::optional<ByteString> bytes = decodeBase64(text);
  if (!bytes) throw KeyAnswerError(name);
  return bytes;
}

// Keeps the order of the entries but may return fewer than the array holds. If read throws for one
// entry, the whole list is lost.
template <class Record, class Reader>
std::vector<Record> readList(const json::Value& result, Reader read) {
  std::vector<Record> records;
  if (!result.IsArray()) return records;
  for (const json::Value& entry : result.GetArray())
    if (entry.IsObject()) records.push_back(read(entry));
  return records;
}

} // namespace

// Designated initialisers must follow the order of the struct's fields. They are evaluated in that
// order, so with several undecodable members the first one is named in the error.
ServerKeyRecord readServerKeyRecord(const json::Value& result) {
  return {
      .acctId = textField(result, "acctId"),
      .publicKey = bytesField(result, "publicKey"),
      .privateKeyWrapped = bytesField(result, "privateKeyWrapped"),
      .kdfSalt = bytesField(result, "kdfSalt"),
      .kdfIterations = json::numberMember(result, "kdfIterations"),
      .kekVersion = json::numberMember(result, "kekVersion"),
      .dekWrapped = bytesField(result, "dekWrapped"),
      .dekKeyId = textField(result, "dekKeyId"),
  };
}

// textField gives the same empty result for a missing fingerprint and a null one, so the presence
// of the member is recorded separately.
ServerCopyRecord readServerCopyRecord(const json::Value& result) {
  return {
      .tier = textField(result, "tier"),
      .dekWrapped = bytesField(result, "dekWrapped"),
      .dekKeyId = textField(result, "dekKeyId"),
      .serverKeyVersion = json::numberMember(result, "serverKeyVersion"),
      .serverKeyFingerprint = textField(result, "serverKeyFingerprint"),
      .serverKeyFingerprintReported = json::member(result, "serverKeyFingerprint") != nullptr,
  };
}

// The other members are read even when present is false, so an undecodable wrappedDek raises in
// that case too.
RecoveryCodeRecord readRecoveryCodeRecord(const json::Value& result) {
  return {
      .present = json::isTrue(result, "present"),
      .stale = json::isTrue(result, "stale"),
      .wrappedDek = bytesField(result, "wrappedDek"),
      .kdfSalt = bytesField(result, "kdfSalt"),
      .kdfIterations = json::numberMember(result, "kdfIterations"),
      .dekKeyId = textField(result, "dekKeyId"),
  };
}

// Either field can be absent without an error, so callers must check publicKey before using it.
MemberPublicKey readMemberPublicKey(const json::Value& result) {
  return {
      .userId = textField(result, "userId"),
      .publicKey = bytesField(result, "publicKey"),
  };
}

// The texts are copied into strings because the JSON they are read from may be a temporary.
std::vector<HouseholdMember> readHouseholdMembers(const json::Value& result) {
  return readList<HouseholdMember>(result, [](const json::Value& entry) {
    return HouseholdMember{
        .userId = std::string(json::stringMember(entry, "userId")),
        .email = std::string(json::stringMember(entry, "email")),
        .role = std::string(json::stringMember(entry, "role")),
        .self = json::isTrue(entry, "self"),
    };
  });
}

// A request without a key stays in the list with newPublicKey empty; one whose key does not decode
// raises for the whole list.
std::vector<MemberRecoveryRequest> readMemberRecoveryRequests(const json::Value& result) {
  return readList<MemberRecoveryRequest>(result, [](const json::Value& entry) {
    return MemberRecoveryRequest{
        .userId = std::string(json::stringMember(entry, "userId")),
        .newPublicKey = bytesField(entry, "newPublicKey"),
        .requestedAt = std::string(json::stringMember(entry, "requestedAt")),
    };
  });
}

} // namespace quorrel::security
