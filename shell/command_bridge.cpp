// Commands in, replies and events out, over WebKit's script message handler.
#include "shell/command_bridge.h"

#include "shell/main_thread.h"
#include "shell/navigation_policy.h"

#include <memory>
#include <string>

namespace quorrel::shell {

namespace {

// Carries a page's command to dispatchNativeCommand and its answer back, and sends native events
// the other way as scripts. onMessage wraps WebKit's reply in a shared PendingReply, checks the
// sender and the message's shape, then passes on a callback that may be called after onMessage has
// returned. That callback hops to the main thread, where sendReply settles the page's promise.
// emit needs no reply: it runs the text that eventScript builds.
constexpr const char* handlerName = "quorrel";

// A reply that is sent later, when the command answers; released on the main thread.
struct PendingReply {
  // Both pointers are references this struct owns; the destructor gives them back.
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply(reply), context(context) {}
  // A copy would release the same two references twice, so holders share one object through a
  // shared_ptr.
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
};

void sendReply(const std::shared_ptr<PendingReply>& pending, const CommandReply& answer) {
  if (answer.kind == CommandReply::Kind::Error) {
    webkit_script_message_reply_return_error_message(pending->reply, answer.text.c_str());
    return;
  }
  // JSON text, which the page parses: a value would lose its member order on the way.
  JSCValue* value = jsc_value_new_string(pending->context, answer.text.c_str());
  webkit_script_message_reply_return_value(pending->reply, value);
  g_object_unref(value);
}

} // namespace

std::string eventScript(std::string_view name, std::string_view payloadJson) {
  // The payload is parsed and written out again rather than pasted in, so text that is not JSON
  // throws before any script exists.
  const json::Document payload = json::parse(payloadJson);
  std::string script = "window.dispatchEvent(new CustomEvent(\"quorrel:event\",{detail:{name:";
  json::appendQuoted(script, name);
  script += ",payload:";
  json::appendStringified(script, payload);
  return script + "}}));";
}

CommandBridge::CommandBridge(WebKitUserContentManager* manager, WebKitWebView* view,
                             NativeServices& services)
    : manager_(manager), view_(view), services_(services) {
  webkit_user_content_manager_register_script_message_handler_with_reply(manager_, handlerName,
                                                                         nullptr);
  // The signal's detail after "::" has to equal handlerName; change the two together.
  handler_ = g_signal_connect(manager_, "script-message-with-reply-received::quorrel",
                              G_CALLBACK(onMessage), this);
}

CommandBridge::~CommandBridge() {
  // The handler was given `this`, so it must be disconnected before the bridge is gone.
  g_signal_handler_disconnect(manager_, handler_);
  webkit_user_content_manager_unregister_script_message_handler(manager_, handlerName);
}

gboolean CommandBridge::onMessage(WebKitUserContentManager*, JSCValue* message,
                                  WebKitScriptMessageReply* reply, gpointer data) {
  auto& bridge = *static_cast<CommandBridge*>(data);
  // WebKit lends the reply and the context for the length of the signal, so each is referenced
  // here to last until a later answer.
  auto pending = std::make_shared<PendingReply>(
      webkit_script_message_reply_ref(reply),
      static_cast<JSCContext*>(g_object_ref(jsc_value_get_context(message))));
  auto done = [pending](CommandReply answer) {
    runOnMainThread([pending, answer = std::move(answer)] { sendReply(pending, answer); });
  };

  // Only the app's own pages may reach native code; a page of any other origin that got into
  // the view is answered with an error and nothing runs.
  const char* uri = webkit_web_view_get_uri(bridge.view_);
  // The view has no URI before its first load; that counts as a foreign page.
  if (uri == nullptr || !isAppPage(uri)) {
    done({CommandReply::Kind::Error, "native commands are only for Quorrel's own pages"});
    return TRUE;
  }
  char* text = jsc_value_to_json(message, 0);
  json::Document parsed;
  try {
    parsed = json::parse(text ? text : "");
  } catch (const json::ParseError&) {
    // Unparsable text becomes null, so it gets the same error answer as a message of the wrong
    // shape.
    parsed.SetNull();
  }
  g_free(text);
  const auto command = parsed.IsObject() ? parsed.FindMember("command") : parsed.MemberEnd();
  if (!parsed.IsObject() || command == parsed.MemberEnd() || !command->value.IsString()) {
    done({CommandReply::Kind::Error, "a native command message is {command, args}"});
    return TRUE;
  }
  const auto arguments = parsed.FindMember("args");
  const json::Value none;
  // The name is passed with its length, and a message without "args" passes null. Both name and
  // arguments point into `parsed`, which ends with this call, so work that continues later needs
  // its own copies.
  dispatchNativeCommand({command->value.GetString(), command->value.GetStringLength()},
                        arguments == parsed.MemberEnd() ? none : arguments->value, bridge.services_,
                        done);
  return TRUE;
}

void CommandBridge::emit(std::string_view name, std::string_view payloadJson) {
  const std::string script = eventScript(name, payloadJson);
  // With no callback given, the script's result and any exception it throws are not reported back
  // here.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace quorrel::shell
