// The message bridge between the page and native code: named commands from the app's pages, with
// replies, and events from native code into the page.
#pragma once

#include "shell/native_commands.h"

#include <string_view>
#include <webkit2/webkit2.h>

namespace quorrel::shell {

// The page calls `window.webkit.messageHandlers.quorrel.postMessage({command, args})`, which
// resolves to the command's value as JSON text, or rejects with its error. Events reach the page as
// the DOM event "quorrel:event" on window, with `detail` {name, payload}.
class CommandBridge {
public:
  // `services` must outlive the bridge; `view` is the one view whose app pages may send.
  CommandBridge(WebKitUserContentManager* manager, WebKitWebView* view, NativeServices& services);
  ~CommandBridge();
  CommandBridge(const CommandBridge&) = delete;
  CommandBridge& operator=(const CommandBridge&) = delete;

  // Sends the event `name` ("app-lock:away") with `payloadJson`, which must be JSON text.
  void emit(std::string_view name, std::string_view payloadJson);

private:
  static gboolean onMessage(WebKitUserContentManager* manager, JSCValue* message,
                            WebKitScriptMessageReply* reply, gpointer data);

  WebKitUserContentManager* manager_;
  WebKitWebView* view_;
  NativeServices& services_;
  gulong handler_ = 0;
};

// The script that dispatches an event into the page; throws json::ParseError when
// `payloadJson` is not JSON.
std::string eventScript(std::string_view name, std::string_view payloadJson);

} // namespace quorrel::shell
