// The bridge inside a real web view (run on a display of its own by ctest): commands from an app
// page get their replies, a page of another origin gets an error, and events reach the page.
#include "shell/app_scheme.h"
#include "shell/command_bridge.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <webkit2/webkit2.h>

namespace quorrel::testing {
// Runs CommandBridge in a live WebKitGTK view, from a page's script to a native service and back.
// The fixture builds a web context with the app scheme registered, a content manager, a view and
// then the bridge for each test. load() brings up a page and run() executes script in it; both
// turn WebKit's asynchronous calls into blocking ones by running a main loop. Page scripts send
// commands with postMessage, and emit() carries events the other way.
const platform::AssetTable& shellTestAssets();
}

namespace {

using namespace quorrel::shell;

// Passes at once, calling `done` before returning. The recorded reasons show whether a command got
// as far as the native side: one entry after the app page's call, none after the foreign page's.
struct FixedDeviceAuth final : DeviceAuthenticator {
  DeviceAuthAvailability availability() override { return {true, "password"}; }
  void authenticate(std::string reason, std::function<void(DeviceAuthOutcome)> done) override {
    reasons.push_back(reason);
    done(DeviceAuthOutcome::Passed);
  }
  std::vector<std::string> reasons;
};

// The pages here are static files; the client is never asked.
struct NoPages final : quorrel::platform::AppRequests {
  void answer(quorrel::platform::AppRequest, quorrel::platform::AppReply reply) override {
    reply({404, {{"Content-Type", "text/plain; charset=utf-8"}}, "Not found"});
  }
};

class BridgeInAView : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed ASSERT leaves SetUp early with the pointers still null, and TearDown runs even so,
    // which is why it tests each one.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr))
        << "no display; run through tests/pages/with_display";
    web = webkit_web_context_new_with_website_data_manager(
        webkit_website_data_manager_new_ephemeral());
    registerAppScheme(web, server);
    content = webkit_user_content_manager_new();
    // A new widget carries a floating reference. Sinking it makes the fixture the owner, as no
    // window holds the view, and TearDown's unref gives it back.
    view = WEBKIT_WEB_VIEW(g_object_ref_sink(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", web, "user-content-manager", content, nullptr)));
    bridge.emplace(content, view, services);
  }
  void TearDown() override {
    // Goes first, while the content manager and view it was built with still exist.
    bridge.reset();
    if (view) g_object_unref(view);
    if (content) g_object_unref(content);
    if (web) g_object_unref(web);
  }

  // Loads `uri` (or `html` under the base `uri`) and waits until it has finished.
  void load(const char* uri, const char* html = nullptr) {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // Connected before the load starts, so the finish cannot be missed. WebKit reports FINISHED
    // after a failed load as well, so returning from here does not prove that the page arrived.
    const gulong handler = g_signal_connect(
        view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer data) {
          if (event == WEBKIT_LOAD_FINISHED) g_main_loop_quit(static_cast<GMainLoop*>(data));
        }),
        loop);
    if (html)
      webkit_web_view_load_html(view, html, uri);
    else
      webkit_web_view_load_uri(view, uri);
    g_main_loop_run(loop);
    // The handler holds the loop as its data, so it must be gone before the loop is freed;
    // otherwise the next load would quit a dead loop.
    g_signal_handler_disconnect(view, handler);
    g_main_loop_unref(loop);
  }

  // Runs `body` as an async function in the page; its value as JSON, or "error: <message>".
  std::string run(const char* body) {
    // Lives on this stack frame and is handed to the callback by address; the loop below keeps the
    // frame alive until the callback has run.
    struct Result {
      GMainLoop* loop;
      std::string text;
    } result{g_main_loop_new(nullptr, FALSE), ""};
    webkit_web_view_call_async_javascript_function(
        view, body, -1, nullptr, nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* async, gpointer data) {
          auto& result = *static_cast<Result*>(data);
          GError* error = nullptr;
          JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
              WEBKIT_WEB_VIEW(source), async, &error);
          if (value) {
            char* json = jsc_value_to_json(value, 0);
            // A value with no JSON form, such as undefined, gives a null pointer, which must not
            // be assigned to a std::string.
            result.text = json ? json : "undefined";
            g_free(json);
            g_object_unref(value);
          } else {
            result.text = std::string("error: ") + error->message;
            g_error_free(error);
          }
          g_main_loop_quit(result.loop);
        },
        &result);
    g_main_loop_run(result.loop);
    g_main_loop_unref(result.loop);
    return result.text;
  }

  FixedDeviceAuth deviceAuth;
  KeyringService keyring{"com.harlend.quorrel"};
  MissingSecureStore store;
  MissingPrivacyCover cover;
  NativeServices services{keyring, store, cover, deviceAuth};
  NoPages client;
  AppSchemeServer server{quorrel::testing::shellTestAssets(), client, "default-src 'self'"};
  WebKitWebContext* web = nullptr;
  WebKitUserContentManager* content = nullptr;
  WebKitWebView* view = nullptr;
  // Optional because it needs the view, which does not exist until SetUp.
  std::optional<CommandBridge> bridge;
};

// Shared by two tests, so that the page's origin is what differs between the passed and the
// refused call.
constexpr const char* authenticate =
    "return await window.webkit.messageHandlers.quorrel.postMessage("
    "{command: 'device_auth_authenticate', args: {reason: 'export your data'}});";

TEST_F(BridgeInAView, AnAppPageGetsTheCommandsValue) {
  load("quorrel://app/page.html");
  // The bridge replies with a string of JSON, and run() encodes that string as JSON once more,
  // hence the escaped quotes: passed becomes "passed" and then "\"passed\"".
  EXPECT_EQ(run("return await window.webkit.messageHandlers.quorrel.postMessage("
                "{command: 'device_auth_availability'});"),
            R"("{\"available\":true,\"method\":\"password\"}")");
  EXPECT_EQ(run(authenticate), R"("\"passed\"")");
  EXPECT_EQ(deviceAuth.reasons, std::vector<std::string>{"export your data"});
  // A rejected promise throws inside the async function, so run() returns "error: " and the
  // message, which is searched for the argument's name.
  const std::string refused = run("return await window.webkit.messageHandlers.quorrel.postMessage("
                                  "{command: 'secure_get', args: {}});");
  EXPECT_NE(refused.find(R"(missing argument "key")"), std::string::npos) << refused;
}

TEST_F(BridgeInAView, APageOfAnotherOriginIsRefusedAndNothingRuns) {
  // Passing the HTML directly gives the page this origin without fetching anything.
  load("https://elsewhere.example/", "<p>elsewhere</p>");
  const std::string answer = run(authenticate);
  EXPECT_NE(answer.find("native commands are only for Quorrel's own pages"), std::string::npos)
      << answer;
  EXPECT_TRUE(deviceAuth.reasons.empty());
}

TEST_F(BridgeInAView, EventsReachThePage) {
  load("quorrel://app/page.html");
  // The listener has to be in place before emit(). The array hangs on `window` so that the later
  // run() call, a separate function in the same page, can read it.
  run("window.received = []; window.addEventListener('quorrel:event', "
      "(event) => window.received.push(event.detail));");
  bridge->emit("app-lock:away", R"({"at":"2026-12-15T08:30:00Z"})");
  // The payload was emitted as JSON text but reaches the page as an object, so it appears nested
  // here and not as a quoted string.
  EXPECT_EQ(run("return window.received;"),
            R"([{"name":"app-lock:away","payload":{"at":"2026-12-15T08:30:00Z"}}])");
}

} // namespace
