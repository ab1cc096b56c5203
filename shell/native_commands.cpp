// Argument decoding and the seven native commands.
#include "shell/native_commands.h"

#include <optional>
#include <utility>

namespace quorrel::shell {

namespace {

// An argument error: the command does not run.
class ArgumentError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The result carries its own quotes, so it serves both as a whole JSON reply and as a quoted name
// inside an error message.
std::string quoted(std::string_view text) {
  std::string out;
  json::appendQuoted(out, text);
  return out;
}

// Typed access to one command's arguments. It keeps only a view of the name and a reference to the
// JSON, so it must not outlive the dispatch call that made it. A getter either returns a value of
// the exact JSON type or throws ArgumentError.
class Arguments {
public:
  Arguments(std::string_view command, const json::Value& arguments)
      : command_(command), arguments_(arguments) {}

  std::string string(std::string_view key) const {
    const json::Value& value = find(key);
    if (!value.IsString()) throw wrongType(key, "string");
    // The length is passed along so that a string holding a NUL character is not cut short there.
    return {value.GetString(), value.GetStringLength()};
  }

  bool boolean(std::string_view key) const {
    const json::Value& value = find(key);
    if (!value.IsBool()) throw wrongType(key, "boolean");
    return value.GetBool();
  }

private:
  // The returned reference points into the caller's JSON. Arguments that are null, an array or any
  // other non-object skip the lookup, which RapidJSON permits on objects only, and end in the same
  // error as an absent key.
  const json::Value& find(std::string_view key) const {
    if (arguments_.IsObject()) {
      const auto member = arguments_.FindMember(
          json::Value(rapidjson::StringRef(key.data(), static_cast<json::SizeType>(key.size()))));
      if (member != arguments_.MemberEnd()) return member->value;
    }
    throw ArgumentError("native command " + std::string(command_) + ": missing argument " +
                        quoted(key));
  }

  // Returns the exception for the getter to throw. A number under "key" for secure_get gives:
  // native command secure_get: argument "key" must be a string.
  ArgumentError wrongType(std::string_view key, std::string_view type) const {
    return ArgumentError("native command " + std::string(command_) + ": argument " + quoted(key) +
                         " must be a " + std::string(type));
  }

  std::string_view command_;
  const json::Value& arguments_;
};

CommandReply value(std::string jsonText) {
  return {CommandReply::Kind::Value, std::move(jsonText)};
}
CommandReply error(std::string message) {
  return {CommandReply::Kind::Error, std::move(message)};
}

// With nothing available this gives {"available":false,"method":"password"}.
std::string availabilityJson(const DeviceAuthAvailability& availability) {
  std::string text = "{\"available\":";
  text += availability.available ? "true" : "false";
  text += ",\"method\":";
  json::appendQuoted(text, availability.method);
  return text + "}";
}

void askAvailability(NativeServices& services, const CommandDone& done) {
  // This preset answer survives when the service throws, because the assignment below then never
  // happens.
  DeviceAuthAvailability availability{false, "password"};
  try {
    availability = services.deviceAuth.availability();
  } catch (const std::exception&) {
    // An availability that cannot be told is no availability.
  }
  done(value(availabilityJson(availability)));
}

void authenticate(std::string reason, NativeServices& services, const CommandDone& done) {
  // The callback holds its own copy of `done`, since the authenticator may call it after this
  // function has returned and the reference is gone.
  auto answer = [done](DeviceAuthOutcome outcome) { done(value(quoted(outcomeWord(outcome)))); };
  try {
    services.deviceAuth.authenticate(std::move(reason), answer);
  } catch (const std::exception&) {
    // The authenticator received a copy of `answer`, so this one is still usable. The client gets
    // the word "failed" as a normal value, not an error reply.
    answer(DeviceAuthOutcome::Failed);
  }
}

// Runs a command that completes inside the call; a failing service answers with its message.
template <typename Run> void runNow(const CommandDone& done, Run run) {
  std::string result;
  try {
    result = run();
  } catch (const std::exception& failure) {
    done(error(failure.what()));
    return;
  }
  // Called outside the try block, so that an exception from `done` itself is not taken for a
  // service failure and answered a second time.
  done(value(std::move(result)));
}

} // namespace

void dispatchNativeCommand(std::string_view name, const json::Value& arguments,
                           NativeServices& services, CommandDone done) {
  // Each branch reads its arguments before it touches a service, so secure_set with a key but no
  // value leaves the store unchanged.
  const Arguments args(name, arguments);
  try {
    if (name == "secure_get") {
      const std::string key = args.string("key");
      // Capturing by reference is sound here because runNow calls the lambda before it returns,
      // while `key` is still alive.
      runNow(done, [&] {
        const std::optional<std::string> found = services.secureStore.get(services.keyring, key);
        // A missing key answers the bare word null, while a stored text of null answers "null" in
        // quotes, so the caller can tell them apart.
        return found ? quoted(*found) : std::string("null");
      });
    } else if (name == "secure_set") {
      const std::string key = args.string("key");
      const std::string stored = args.string("value");
      runNow(done, [&] {
        services.secureStore.set(services.keyring, key, stored);
        return std::string("null");
      });
    } else if (name == "secure_delete") {
      const std::string key = args.string("key");
      runNow(done, [&] {
        services.secureStore.remove(services.keyring, key);
        return std::string("null");
      });
    } else if (name == "app_lock_cover") {
      // Only JSON true or false is accepted; 1 or "true" is an argument error.
      const bool on = args.boolean("on");
      runNow(done, [&] {
        services.cover.cover(on);
        return std::string("null");
      });
    } else if (name == "app_lock_uncover") {
      runNow(done, [&] {
        services.cover.uncover();
        return std::string("null");
      });
    } else if (name == "device_auth_availability") {
      askAvailability(services, done);
    } else if (name == "device_auth_authenticate") {
      // The reason is read before authenticate is entered, so a missing one reaches the handler
      // below as an argument error and does not become the word "failed".
      authenticate(args.string("reason"), services, done);
    } else {
      done(error("unknown native command " + quoted(name)));
    }
  } catch (const ArgumentError& failure) {
    done(error(failure.what()));
  }
}

} // namespace quorrel::shell
