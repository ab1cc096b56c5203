// Calls to the key service and the reading of their answers.
#include "client/security/key_service_client.h"

#include "client/core/json_access.h"
#include "client/core/service/function_call.h"
#include "client/core/service/service_response.h"
#include "client/security/byte_encoding.h"
#include "client/security/key_service_errors.h"

#include <string>

namespace quorrel::security {
namespace {

using service::HttpMethod;
using service::ServiceResponse;

// The version of the recovery-key scheme and of the key algorithm this client writes.
constexpr double kServerKeyVersion = 1;
// Sent by initKeys only; resetMyKeypair uploads a key pair without it.
constexpr double kKeyAlgorithm = 1;

// A params object under construction, each kind of value in its wire form.
class Parameters {
public:
  // Starts as an empty object, since a default RapidJSON document is null. Calls without arguments
  // pass it as it is.
  Parameters() : document_(rapidjson::kObjectType) {}

  // Writes the literal form that checkByteParameters later insists on, so parameters listed in
  // key_functions.cpp must be added through here and not through text().
  Parameters& bytes(std::string_view name, std::span<const std::uint8_t> value) {
    return text(name, encodeByteLiteral(value));
  }
  Parameters& text(std::string_view name, std::string_view value) {
    json::setMember(document_, name, value, allocator());
    return *this;
  }
  Parameters& number(std::string_view name, double value) {
    json::setMember(document_, name, value, allocator());
    return *this;
  }
  // Keeps the member in the object with an explicit JSON null, which is different from leaving it
  // out.
  Parameters& null(std::string_view name) {
    json::setMember(document_, name, json::Value(), allocator());
    return *this;
  }
  // The salt and iteration count travel with the wrapped key because the same password yields the
  // same key-encryption key only with both of them.
  Parameters& passwordWrap(const PasswordWrap& wrap) {
    return bytes("p_private_key_wrapped", wrap.privateKeyWrapped)
        .bytes("p_kdf_salt", wrap.kdfSalt)
        .number("p_kdf_iterations", wrap.kdfIterations);
  }
  // Byte strings inside a list travel as Base64.
  Parameters& memberCopies(std::string_view name, std::span<const MemberDekCopy> copies) {
    json::Value list(rapidjson::kArrayType);
    for (const MemberDekCopy& copy : copies) {
      // A fresh object is needed for each copy, because PushBack moves the entry into the list and
      // leaves it null. An empty span produces an empty array. These nested byte strings are
      // outside checkByteParameters, which looks at top-level members only.
      json::Value entry(rapidjson::kObjectType);
      json::setMember(entry, "userId", copy.userId, allocator());
      json::setMember(entry, "dekWrapped", encodeBase64(copy.dekWrapped), allocator());
      list.PushBack(entry, allocator());
    }
    json::setMember(document_, name, std::move(list), allocator());
    return *this;
  }

  // Refers into this object. In calls such as Parameters().value() the temporary lives until the
  // end of the full expression, which covers the whole service call.
  const json::Value& value() const { return document_; }

private:
  // Nested values must take their memory from the document's own allocator, so that they live
  // exactly as long as the document.
  json::Allocator& allocator() { return document_.GetAllocator(); }
  json::Document document_;
};

// The part that initKeys and resetMyKeypair have in common; its four byte parameters are those
// listed in kKeySetupBytes.
Parameters keyPairParameters(const KeyPairUpload& keys) {
  Parameters parameters;
  parameters.bytes("p_public_key", keys.publicKey)
      .passwordWrap(keys.passwordWrap)
      .bytes("p_dek_wrapped", keys.dekWrapped);
  return parameters;
}

// Stops a wrongly encoded byte string before anything is sent. For RotateDek, a null
// p_server_wrapped passes while a null p_doc_enc raises ByteParameterError.
void checkByteParameters(KeyFunction function, const json::Value& params) {
  for (const ByteParameter& parameter : byteParameters(function)) {
    const json::Value* value = json::member(params, parameter.name);
    // An omitted parameter is not an error here; only the form of those present is judged.
    if (value == nullptr) continue;
    // Must come before the string test, which a null would fail.
    if (value->IsNull() && parameter.whenNull == NullParameter::Allowed) continue;
    if (!value->IsString() || !isByteLiteral(json::asStringView(*value)))
      throw ByteParameterError(keyFunctionName(function), parameter.name);
  }
}

// Gives text such as "finance_rotate_dek: HTTP 500".
std::string supportDetail(std::string_view request, int status) {
  return std::string(request) + ": HTTP " + std::to_string(status);
}

// Turns a failed response into an exception and never returns. The service's failure code is kept
// in the error, because call() decides by it whether to try the older form.
[[noreturn]] void raiseKeyError(const ServiceResponse& response, std::string_view function) {
  std::string code = service::failureCode(response.body);
  std::string details = service::failureDetails(response.body);
  std::string detail = supportDetail(function, response.status);
  // A rate limit has its own error type carrying the wait in seconds, 0 when the response gives
  // none.
  if (response.status == 429)
    throw KeyRateLimitError(response.retryAfterSeconds().value_or(0), std::move(code),
                            std::move(details), std::move(detail));
  // The service's own message is preferred; without one, the fallback text is combined with the
  // HTTP status.
  throw KeyRpcError(service::failureMessage(response.body)
                        .value_or(service::withStatus(kKeyRpcFallbackMessage, response.status)),
                    response.status, std::move(code), std::move(details), std::move(detail));
}

} // namespace

// The common path of the key functions: check the byte parameters, send, and return the unwrapped
// result. A call with a fingerprint may be sent twice, the second time without it, and a failure
// of that second attempt goes to the caller.
json::Document KeyServiceClient::call(KeyFunction function, const json::Value& params) const {
  checkByteParameters(function, params);
  // Without a fingerprint there is nothing to drop, so a missing-function answer goes straight to
  // the caller.
  if (json::member(params, kServerKeyFingerprintParameter) == nullptr)
    return send(function, params);
  try {
    return send(function, params);
  } catch (const KeyRpcError& error) {
    // Any other failure is rethrown unchanged. Repeating the call for it could apply a change
    // twice or hide the real error.
    if (error.code() != kMissingFunctionCode) throw;
  }
  // A service without the fingerprint parameter still takes the call in its older form.
  json::Document older;
  // The caller's params are const, so the member is removed from a deep copy that has its own
  // allocator.
  older.CopyFrom(params, older.GetAllocator());
  json::removeMember(older, kServerKeyFingerprintParameter);
  return send(function, older);
}

// Makes one POST. The functions share one path and are told apart by the name in the body.
json::Document KeyServiceClient::send(KeyFunction function, const json::Value& params) const {
  const std::string_view name = keyFunctionName(function);
  json::Document body = service::functionCallBody(name, params);
  ServiceResponse response = service_.send(HttpMethod::Post, kKeysPath, &body);
  // raiseKeyError does not return, so the result is unwrapped only from a successful response.
  if (!response.ok()) raiseKeyError(response, name);
  return service::functionCallResult(response.body);
}

// The key id travels as text and is not validated here.
void KeyServiceClient::initKeys(const KeyPairUpload& keys, std::string_view dekKeyId) const {
  Parameters parameters = keyPairParameters(keys);
  parameters.text("p_dek_key_id", dekKeyId).number("p_algorithm", kKeyAlgorithm);
  call(KeyFunction::InitKeys, parameters.value());
}

// The parsed answer is a temporary that lasts until the reader returns; the record holds its own
// copies.
ServerKeyRecord KeyServiceClient::getMyKeys() const {
  return readServerKeyRecord(call(KeyFunction::GetMyKeys, Parameters().value()));
}

// expectedKekVersion should be the kekVersion from getMyKeys, passed back unaltered, since the
// service refuses a stale one. The answer is returned as raw JSON.
json::Document KeyServiceClient::rewrapPrivateKey(double expectedKekVersion,
                                                  const PasswordWrap& wrap) const {
  Parameters parameters;
  parameters.number("p_expected_kek_version", expectedKekVersion).passwordWrap(wrap);
  return call(KeyFunction::RewrapPrivateKey, parameters.value());
}

// Unlike initKeys, this sends neither a data key id nor an algorithm.
void KeyServiceClient::resetMyKeypair(const KeyPairUpload& keys) const {
  call(KeyFunction::ResetMyKeypair, keyPairParameters(keys).value());
}

// The answer is discarded; failure shows only as an exception.
void KeyServiceClient::claimOwner() const {
  call(KeyFunction::ClaimOwner, Parameters().value());
}

// A failed request throws, while an answer lacking the members gives a record with empty fields,
// so both outcomes need handling.
MemberPublicKey KeyServiceClient::getMemberPublicKey(std::string_view email) const {
  Parameters parameters;
  parameters.text("p_email", email);
  return readMemberPublicKey(call(KeyFunction::GetMemberPubkey, parameters.value()));
}

void KeyServiceClient::addMember(std::string_view memberUserId,
                                 std::span<const std::uint8_t> dekWrapped,
                                 std::string_view dekKeyId) const {
  Parameters parameters;
  parameters.text("p_member_user_id", memberUserId)
      .bytes("p_dek_wrapped", dekWrapped)
      .text("p_dek_key_id", dekKeyId);
  call(KeyFunction::AddMember, parameters.value());
}

std::vector<HouseholdMember> KeyServiceClient::listMembers() const {
  return readHouseholdMembers(call(KeyFunction::ListMembers, Parameters().value()));
}

void KeyServiceClient::requestMemberRecovery(std::span<const std::uint8_t> newPublicKey) const {
  Parameters parameters;
  parameters.bytes("p_new_public_key", newPublicKey);
  call(KeyFunction::RequestMemberRecovery, parameters.value());
}

std::vector<MemberRecoveryRequest> KeyServiceClient::listRecoveryRequests() const {
  return readMemberRecoveryRequests(call(KeyFunction::ListRecoveryRequests, Parameters().value()));
}

// The user is named by p_user_id here but by p_member_user_id in addMember; the two are not
// interchangeable.
void KeyServiceClient::completeMemberRecovery(std::string_view userId,
                                              std::span<const std::uint8_t> dekWrapped,
                                              std::string_view dekKeyId) const {
  Parameters parameters;
  parameters.text("p_user_id", userId)
      .bytes("p_dek_wrapped", dekWrapped)
      .text("p_dek_key_id", dekKeyId);
  call(KeyFunction::CompleteMemberRecovery, parameters.value());
}

// Sends the newly encrypted document, the members' copies of the data key and the optional server
// copy in one request. If call() has to repeat it without the fingerprint, the rest stays the
// same, expected version included.
json::Document KeyServiceClient::rotateDek(const DekRotation& rotation) const {
  Parameters parameters;
  parameters.number("p_expected_version", rotation.expectedVersion)
      .text("p_new_dek_key_id", rotation.newDekKeyId)
      .bytes("p_doc_enc", rotation.docEnc)
      .memberCopies("p_wraps", rotation.wraps);
  // With nobody to revoke, the parameter is still sent, as null.
  if (rotation.revokedUserId)
    parameters.text("p_revoked_user_id", *rotation.revokedUserId);
  else
    parameters.null("p_revoked_user_id");
  // The fingerprint describes the server copy, so it is sent only beside one; a fingerprint given
  // without a copy is ignored.
  if (rotation.serverWrapped) {
    parameters.bytes("p_server_wrapped", *rotation.serverWrapped);
    if (rotation.serverKeyFingerprint)
      parameters.text(kServerKeyFingerprintParameter, *rotation.serverKeyFingerprint);
  } else {
    parameters.null("p_server_wrapped");
  }
  return call(KeyFunction::RotateDek, parameters.value());
}

void KeyServiceClient::setServerWrap(std::span<const std::uint8_t> dekWrapped,
                                     std::string_view dekKeyId,
                                     std::optional<std::string_view> serverKeyFingerprint) const {
  Parameters parameters;
  parameters.bytes("p_dek_wrapped", dekWrapped)
      .text("p_dek_key_id", dekKeyId)
      .number("p_server_key_version", kServerKeyVersion);
  // Left out, not sent as null, when the caller has none; call() then makes a single attempt.
  if (serverKeyFingerprint) parameters.text(kServerKeyFingerprintParameter, *serverKeyFingerprint);
  call(KeyFunction::SetServerWrap, parameters.value());
}

ServerCopyRecord KeyServiceClient::getServerWrap() const {
  return readServerCopyRecord(call(KeyFunction::GetServerWrap, Parameters().value()));
}

void KeyServiceClient::enableAdvanced() const {
  call(KeyFunction::EnableAdvanced, Parameters().value());
}

// The salt and count must be the ones used to derive the wrapping key from the recovery code, or
// the code cannot unwrap the data key later.
void KeyServiceClient::setRecoveryCode(std::span<const std::uint8_t> wrappedDek,
                                       std::span<const std::uint8_t> kdfSalt, double kdfIterations,
                                       std::string_view dekKeyId) const {
  Parameters parameters;
  parameters.bytes("p_wrapped_dek", wrappedDek)
      .bytes("p_kdf_salt", kdfSalt)
      .number("p_kdf_iterations", kdfIterations)
      .text("p_dek_key_id", dekKeyId);
  call(KeyFunction::SetRecoveryCode, parameters.value());
}

// Having no recovery code is not an exception when the service answers normally: the record then
// has present false.
RecoveryCodeRecord KeyServiceClient::getRecoveryCode() const {
  return readRecoveryCodeRecord(call(KeyFunction::GetRecoveryCode, Parameters().value()));
}

// Uses a plain GET, so it bypasses call() and send() and handles failures itself. It ends in one
// of three ways: a key with its fingerprint, nullopt when the service offers no key, or an
// exception.
std::optional<RecoveryPublicKey> KeyServiceClient::recoveryPublicKey() const {
  ServiceResponse response = service_.send(HttpMethod::Get, kRecoveryPublicKeyPath);
  if (!response.ok()) {
    std::string code = service::failureCode(response.body);
    std::string detail = supportDetail(kRecoveryPublicKeyPath, response.status);
    // Both the 503 status and the code must match to give the unavailable message; any other 503
    // gets the general one with its status. The comparison has to come before code is moved into
    // the error below.
    std::string message = response.status == 503 && code == kRecoveryUnconfiguredCode
                              ? std::string(kRecoveryUnavailableMessage)
                              : service::withStatus(kRecoveryKeyFailureMessage, response.status);
    throw KeyRpcError(message, response.status, std::move(code),
                      service::failureDetails(response.body), std::move(detail));
  }
  // A view into the response body, so the response must stay alive until the text is decoded.
  const std::string_view encoded = json::stringMember(response.body, "publicKey");
  // "configured" must be true and the key non-empty; {"configured": true} alone still gives
  // nullopt.
  if (!json::isTrue(response.body, "configured") || encoded.empty()) return std::nullopt;
  std::optional<ByteString> publicKey = decodeBase64(encoded);
  // A key that is present but undecodable is an error, not an absent key.
  if (!publicKey) throw KeyAnswerError("publicKey");
  // Computed from the decoded bytes rather than read from the answer, and before publicKey is
  // moved into the result.
  std::string fingerprint = recoveryKeyFingerprint(*publicKey);
  return RecoveryPublicKey{std::move(*publicKey), std::move(fingerprint)};
}

} // namespace quorrel::security
