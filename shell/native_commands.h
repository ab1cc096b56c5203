// The one dispatch function of the native commands the page and the client call by name.
#pragma once

#include "client/core/json.h"
#include "shell/native_services.h"

#include <functional>
#include <string>
#include <string_view>

namespace quorrel::shell {

// A command's answer: JSON text, or an error message.
struct CommandReply {
  enum class Kind { Value, Error };
  Kind kind;
  std::string text;
};

using CommandDone = std::function<void(CommandReply)>;

struct NativeServices {
  const KeyringService& keyring;
  SecureStore& secureStore;
  PrivacyCover& cover;
  DeviceAuthenticator& deviceAuth;
};

// Runs the command `name` with `arguments`, the message's JSON arguments object (a value that
// is not an object has no arguments). An unknown name, or an argument that is missing or of the
// wrong JSON type, answers with an error and runs nothing. The secure-store and cover commands
// answer before this returns; device authentication answers when the owner has, on whatever
// thread the authenticator chose. Device authentication never answers with an error once its
// arguments are read: failures become outcome words.
void dispatchNativeCommand(std::string_view name, const json::Value& arguments,
                           NativeServices& services, CommandDone done);

} // namespace quorrel::shell
