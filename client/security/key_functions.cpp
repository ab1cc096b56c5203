// The names and byte-string parameters of the key service's functions.
#include "client/security/key_functions.h"

namespace quorrel::security {
namespace {

// Maps each KeyFunction to the name the service knows it by, and to those of its parameters that
// must be byte literals. KeyServiceClient reads the byte parameters first, to check a call's
// arguments, then puts the name into the request. The two lookups are separate switches over one
// enum, so a new function needs a case in both, plus a table here if it carries bytes. The tables
// are constants of static lifetime, so the returned spans stay valid.
constexpr ByteParameter kKeySetupBytes[] = {
    {"p_public_key"}, {"p_private_key_wrapped"}, {"p_kdf_salt"}, {"p_dek_wrapped"}};
constexpr ByteParameter kRewrapBytes[] = {{"p_private_key_wrapped"}, {"p_kdf_salt"}};
constexpr ByteParameter kDekWrappedBytes[] = {{"p_dek_wrapped"}};
constexpr ByteParameter kNewPublicKeyBytes[] = {{"p_new_public_key"}};
// Rotation sends an explicit null for p_server_wrapped when it has no server copy; a null
// p_doc_enc is refused.
constexpr ByteParameter kRotateBytes[] = {{"p_doc_enc"},
                                          {"p_server_wrapped", NullParameter::Allowed}};
// Names must match the sent parameters exactly: the check skips a name it does not find, so a
// misspelt entry would go unchecked.
constexpr ByteParameter kRecoveryCodeBytes[] = {{"p_wrapped_dek"}, {"p_kdf_salt"}};

} // namespace

std::string_view keyFunctionName(KeyFunction function) {
  switch (function) {
  case KeyFunction::InitKeys:
    return "finance_init_keys";
  case KeyFunction::GetMyKeys:
    return "finance_get_my_keys";
  case KeyFunction::RewrapPrivateKey:
    return "finance_rewrap_private_key";
  case KeyFunction::ResetMyKeypair:
    return "finance_reset_my_keypair";
  case KeyFunction::ClaimOwner:
    return "finance_claim_owner";
  case KeyFunction::GetMemberPubkey:
    return "finance_get_member_pubkey";
  case KeyFunction::AddMember:
    return "finance_add_member";
  case KeyFunction::ListMembers:
    return "finance_list_members";
  case KeyFunction::RequestMemberRecovery:
    return "finance_request_member_recovery";
  case KeyFunction::ListRecoveryRequests:
    return "finance_list_recovery_requests";
  case KeyFunction::CompleteMemberRecovery:
    return "finance_complete_member_recovery";
  case KeyFunction::RotateDek:
    return "finance_rotate_dek";
  case KeyFunction::SetServerWrap:
    return "finance_set_server_wrap";
  case KeyFunction::GetServerWrap:
    return "finance_get_server_wrap";
  case KeyFunction::EnableAdvanced:
    return "finance_enable_advanced";
  case KeyFunction::SetRecoveryCode:
    return "finance_set_recovery_code";
  case KeyFunction::GetRecoveryCode:
    return "finance_get_recovery_code";
  }
  // Reached only by a value outside the enum. With no default case, a compiler can warn when an
  // enumerator is left out.
  return {};
}

// Functions share a table when their byte parameters are the same: InitKeys and ResetMyKeypair
// both upload a whole key pair.
std::span<const ByteParameter> byteParameters(KeyFunction function) {
  switch (function) {
  case KeyFunction::InitKeys:
  case KeyFunction::ResetMyKeypair:
    return kKeySetupBytes;
  case KeyFunction::RewrapPrivateKey:
    return kRewrapBytes;
  case KeyFunction::AddMember:
  case KeyFunction::CompleteMemberRecovery:
  case KeyFunction::SetServerWrap:
    return kDekWrappedBytes;
  case KeyFunction::RequestMemberRecovery:
    return kNewPublicKeyBytes;
  case KeyFunction::RotateDek:
    return kRotateBytes;
  case KeyFunction::SetRecoveryCode:
    return kRecoveryCodeBytes;
  // These carry no byte strings at the top level, so they get an empty span and the check has
  // nothing to do.
  case KeyFunction::GetMyKeys:
  case KeyFunction::ClaimOwner:
  case KeyFunction::GetMemberPubkey:
  case KeyFunction::ListMembers:
  case KeyFunction::ListRecoveryRequests:
  case KeyFunction::GetServerWrap:
  case KeyFunction::EnableAdvanced:
  case KeyFunction::GetRecoveryCode:
    break;
  }
  return {};
}

} // namespace quorrel::security
