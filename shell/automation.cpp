// Answers WebDriver's session requests with the main view.
#include "shell/automation.h"

#include <charconv>
#include <string>

namespace quorrel::shell {

namespace {

// Tells a WebDriver session which application it drives and hands it the existing view.
// allowAutomation packs name, version and view into one AutomationTarget, which the
// "automation-started" handler reads for each new session and passes on to that session's
// "create-web-view" handler.
struct Version {
  guint64 major = 0, minor = 0, micro = 0;
};

// Parts that are missing or not numeric stay 0: "2.4" gives 2, 4, 0, and "2.4.1-beta" gives 2, 4,
// 1, because parsing stops at the first character that is neither digit nor expected dot.
Version parseVersion(std::string_view text) {
  Version version;
  guint64* parts[] = {&version.major, &version.minor, &version.micro};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (guint64* part : parts) {
    at = std::from_chars(at, end, *part).ptr;
    if (at == end || *at != '.') break;
    ++at;
  }
  return version;
}

struct AutomationTarget {
  std::string name;
  Version version;
  WebKitWebView* view;
};

// No view is created: every request gets the same one.
WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer data) {
  return static_cast<AutomationTarget*>(data)->view;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  auto& target = *static_cast<AutomationTarget*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, target.name.c_str());
  webkit_application_info_set_version(info, target.version.major, target.version.minor,
                                      target.version.micro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), data);
}

} // namespace

void allowAutomation(WebKitWebContext* context, const AppConfiguration& configuration,
                     WebKitWebView* view) {
  auto* target = new AutomationTarget{std::string(configuration.productName),
                                      parseVersion(configuration.version), view};
  webkit_web_context_set_automation_allowed(context, TRUE);
  // The connection owns `target`: the closure's destroy notifier deletes it when the handler goes
  // away, so nothing else may free it.
  g_signal_connect_data(
      context, "automation-started", G_CALLBACK(onAutomationStarted), target,
      [](gpointer data, GClosure*) { delete static_cast<AutomationTarget*>(data); },
      GConnectFlags(0));
}

} // namespace quorrel::shell
