// Dispatch of the seven native commands: names, argument decoding, replies and failures.
#include "client/core/json.h"
#include "shell/command_bridge.h"
#include "shell/native_commands.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace quorrel::shell;

// Sends commands by name with JSON arguments through dispatchNativeCommand and checks the one
// reply each gives, against fakes that record what they were asked to do. The fixture bundles the
// fakes into NativeServices, so a test can compare both the reply and the recorded calls, or prove
// that nothing was called. A separate test swaps in the placeholder backends to see their errors.
// The last test turns to the opposite direction, the script that carries an event into the page.
struct FakeDeviceAuth final : DeviceAuthenticator {
  DeviceAuthAvailability availability() override {
    // Counted before the possible throw, so a failing call still shows that the command reached
    // the authenticator.
    ++availabilityCalls;
    if (availabilityFails) throw std::runtime_error("no answer");
    return {true, "password"};
  }
  void authenticate(std::string reason, std::function<void(DeviceAuthOutcome)> done) override {
    reasons.push_back(reason);
    if (authenticateFails) throw std::runtime_error("no thread");
    // Answers before returning, which lets the fixture's run read the reply as soon as the
    // dispatch is over.
    done(outcome);
  }
  int availabilityCalls = 0;
  bool availabilityFails = false;
  bool authenticateFails = false;
  DeviceAuthOutcome outcome = DeviceAuthOutcome::Cancelled;
  std::vector<std::string> reasons;
};

// Records each call as one line that includes the service name, so the tests also see which
// keyring service the dispatcher passed on.
struct FakeSecureStore final : SecureStore {
  std::optional<std::string> get(const KeyringService& service, std::string_view key) override {
    calls.push_back("get " + service.name + " " + std::string(key));
    // The quote inside the value makes the reply show JSON escaping: se"cret must come back as
    // "se\"cret". Any other key is absent, which the command answers with null.
    return key == "known" ? std::optional<std::string>("se\"cret") : std::nullopt;
  }
  void set(const KeyringService& service, std::string_view key, std::string_view value) override {
    calls.push_back("set " + service.name + " " + std::string(key) + " " + std::string(value));
  }
  void remove(const KeyringService& service, std::string_view key) override {
    calls.push_back("delete " + service.name + " " + std::string(key));
  }
  std::vector<std::string> calls;
};

// Keeps both calls in one list so their order can be checked.
struct FakeCover final : PrivacyCover {
  void cover(bool on) override { calls.push_back(on ? "cover on" : "cover off"); }
  void uncover() override { calls.push_back("uncover"); }
  std::vector<std::string> calls;
};

class NativeCommands : public ::testing::Test {
protected:
  // Dispatches one command against the fixture's fakes and returns its reply. It relies on the
  // fakes answering before the dispatch returns.
  CommandReply run(std::string_view command, std::string_view argumentsJson = "{}") {
    const quorrel::json::Document arguments = quorrel::json::parse(argumentsJson);
    // A list rather than a single slot, so a command that answers twice is caught as well as one
    // that never answers.
    std::vector<CommandReply> replies;
    dispatchNativeCommand(command, arguments, services,
                          [&](CommandReply reply) { replies.push_back(std::move(reply)); });
    EXPECT_EQ(replies.size(), 1u) << command;
    // The size check above does not stop the function, so an empty list must be handled before
    // front() is called.
    return replies.empty() ? CommandReply{} : replies.front();
  }
  // True while none of the three fakes has been reached. Availability has its own counter because
  // it leaves no reason behind.
  bool nothingRan() const {
    return store.calls.empty() && cover.calls.empty() && deviceAuth.reasons.empty() &&
           deviceAuth.availabilityCalls == 0;
  }

  KeyringService keyring{"com.harlend.quorrel"};
  FakeSecureStore store;
  FakeCover cover;
  FakeDeviceAuth deviceAuth;
  // Declared last because members are built in declaration order and this one is made from the
  // four above.
  NativeServices services{keyring, store, cover, deviceAuth};
};

TEST_F(NativeCommands, EachCommandRunsAndAnswersWithJson) {
  // An extra argument is ignored, and the commands that need no arguments accept null or an array
  // in place of an object.
  const struct {
    const char* command;
    const char* arguments;
    const char* reply;
  } cases[] = {
      {"secure_get", R"({"key":"known"})", R"("se\"cret")"},
      {"secure_get", R"({"key":"other"})", "null"},
      {"secure_set", R"({"key":"k","value":"v","extra":1})", "null"},
      {"secure_delete", R"({"key":"k"})", "null"},
      {"app_lock_cover", R"({"on":true})", "null"},
      {"app_lock_uncover", "null", "null"},
      {"device_auth_availability", "[]", R"({"available":true,"method":"password"})"},
      {"device_auth_authenticate", R"({"reason":"export your data"})", R"("cancelled")"},
  };
  for (const auto& item : cases) {
    const CommandReply reply = run(item.command, item.arguments);
    EXPECT_EQ(reply.kind, CommandReply::Kind::Value) << item.command << ": " << reply.text;
    EXPECT_EQ(reply.text, item.reply) << item.command;
  }
  // One fixture serves the whole loop, so the lists hold the calls of all the cases in table
  // order.
  EXPECT_EQ(store.calls, (std::vector<std::string>{
                             "get com.harlend.quorrel known", "get com.harlend.quorrel other",
                             "set com.harlend.quorrel k v", "delete com.harlend.quorrel k"}));
  EXPECT_EQ(cover.calls, (std::vector<std::string>{"cover on", "uncover"}));
  EXPECT_EQ(deviceAuth.reasons, std::vector<std::string>{"export your data"});
}

TEST_F(NativeCommands, AnUnknownNameOrABadArgumentRunsNothing) {
  // Names are matched with their letter case. An absent argument and one of the wrong type give
  // different errors: {} is missing "key", while a null key is present but not a string. Arguments
  // that are not an object, such as ["key"], count as missing, and neither 1 nor "true" passes for
  // a boolean.
  const struct {
    const char* command;
    const char* arguments;
    const char* error;
  } cases[] = {
      {"secure_gett", R"({"key":"k"})", R"(unknown native command "secure_gett")"},
      {"Secure_Get", R"({"key":"k"})", R"(unknown native command "Secure_Get")"},
      {"", "{}", R"(unknown native command "")"},
      {"secure_get", "{}", R"(native command secure_get: missing argument "key")"},
      {"secure_get", R"({"key":7})",
       R"(native command secure_get: argument "key" must be a string)"},
      {"secure_get", R"(["key"])", R"(native command secure_get: missing argument "key")"},
      {"secure_set", R"({"key":"k"})", R"(native command secure_set: missing argument "value")"},
      {"secure_set", R"({"value":"v","key":null})",
       R"(native command secure_set: argument "key" must be a string)"},
      {"secure_delete", "null", R"(native command secure_delete: missing argument "key")"},
      {"app_lock_cover", R"({"on":"true"})",
       R"(native command app_lock_cover: argument "on" must be a boolean)"},
      {"app_lock_cover", R"({"on":1})",
       R"(native command app_lock_cover: argument "on" must be a boolean)"},
      {"device_auth_authenticate", "{}",
       R"(native command device_auth_authenticate: missing argument "reason")"},
      {"device_auth_authenticate", R"({"reason":["x"]})",
       R"(native command device_auth_authenticate: argument "reason" must be a string)"},
  };
  for (const auto& item : cases) {
    const CommandReply reply = run(item.command, item.arguments);
    EXPECT_EQ(reply.kind, CommandReply::Kind::Error) << item.command << " " << item.arguments;
    EXPECT_EQ(reply.text, item.error);
  }
  // Checked once after the loop, which covers every case because the fakes keep what they record.
  EXPECT_TRUE(nothingRan());
}

TEST_F(NativeCommands, DeviceAuthenticationTurnsFailuresIntoAnswers) {
  // An exception from the authenticator becomes an ordinary answer that says unavailable, not an
  // error reply.
  deviceAuth.availabilityFails = true;
  EXPECT_EQ(run("device_auth_availability").text, R"({"available":false,"method":"password"})");
  deviceAuth.authenticateFails = true;
  const CommandReply reply =
      run("device_auth_authenticate", R"({"reason":"unlock your finances"})");
  // The kind matters as much as the text: the page receives "failed" as a value, just as it would
  // for a refused password.
  EXPECT_EQ(reply.kind, CommandReply::Kind::Value);
  EXPECT_EQ(reply.text, R"("failed")");
}

TEST(NativeCommandsWithoutBackends, SayTheServiceIsNotAvailable) {
  KeyringService keyring{"com.harlend.quorrel"};
  MissingSecureStore store;
  MissingPrivacyCover cover;
  struct : DeviceAuthenticator {
    DeviceAuthAvailability availability() override { return {false, "password"}; }
    void authenticate(std::string, std::function<void(DeviceAuthOutcome)> done) override {
      done(DeviceAuthOutcome::Unavailable);
    }
  } deviceAuth;
  NativeServices services{keyring, store, cover, deviceAuth};
  // These errors carry the backend's message alone, without the "native command" prefix of
  // argument errors. Turning the cover off fails just as any other cover call does.
  const struct {
    const char* command;
    const char* arguments;
    const char* error;
  } cases[] = {
      {"secure_get", R"({"key":"k"})", "the secure store is not available in this build yet"},
      {"secure_set", R"({"key":"k","value":"v"})",
       "the secure store is not available in this build yet"},
      {"app_lock_cover", R"({"on":false})", "the privacy cover is not available in this build yet"},
      {"app_lock_uncover", "{}", "the privacy cover is not available in this build yet"},
  };
  for (const auto& item : cases) {
    std::optional<CommandReply> reply;
    dispatchNativeCommand(item.command, quorrel::json::parse(item.arguments), services,
                          [&](CommandReply answer) { reply = std::move(answer); });
    // Fatal, because the lines below read through the optional.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->kind, CommandReply::Kind::Error);
    EXPECT_EQ(reply->text, item.error);
  }
}

TEST(CommandBridge, EventsReachThePageAsOneDomEventWithTheirPayload) {
  // The payload is parsed and written out again, as the lost space in "at": 1 shows.
  EXPECT_EQ(
      eventScript("app-lock:away", R"({"at": 1, "why":"</script>"})"),
      "window.dispatchEvent(new CustomEvent(\"quorrel:event\",{detail:{name:\"app-lock:away\","
      "payload:{\"at\":1,\"why\":\"</script>\"}}}));");
  // Text that is not JSON throws instead of being pasted into the script as code.
  EXPECT_THROW(eventScript("x", "alert(1)"), quorrel::json::ParseError);
}

} // namespace
