// The functions of the key service and which of their parameters are byte strings.
#pragma once

#include <span>
#include <string_view>

namespace quorrel::security {

enum class KeyFunction {
  InitKeys,
  GetMyKeys,
  RewrapPrivateKey,
  ResetMyKeypair,
  ClaimOwner,
  GetMemberPubkey,
  AddMember,
  ListMembers,
  RequestMemberRecovery,
  ListRecoveryRequests,
  CompleteMemberRecovery,
  RotateDek,
  SetServerWrap,
  GetServerWrap,
  EnableAdvanced,
  SetRecoveryCode,
  GetRecoveryCode,
};

enum class NullParameter { Refused, Allowed };

// A parameter that must travel as a "\x" byte literal; some may be null instead.
struct ByteParameter {
  std::string_view name;
  NullParameter whenNull = NullParameter::Refused;
};

// The service's name, such as "finance_init_keys".
std::string_view keyFunctionName(KeyFunction function);
std::span<const ByteParameter> byteParameters(KeyFunction function);

// Sent beside a server copy when the caller knows the recovery key's fingerprint; a service that
// predates it answers kMissingFunctionCode, and the call is made again without it.
inline constexpr std::string_view kServerKeyFingerprintParameter = "p_server_key_fingerprint";
inline constexpr std::string_view kMissingFunctionCode = "PGRST202";

} // namespace quorrel::security
