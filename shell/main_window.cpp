// The window, its web view's settings and its navigation rules.
#include "shell/main_window.h"

#include "shell/context_menu.h"
#include "shell/navigation_policy.h"
#include "shell/system_opener.h"

#include <string>

namespace quorrel::shell {

namespace {

gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const NavigationTarget target = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION
                                      ? NavigationTarget::NewWindow
                                      : NavigationTarget::ThisWindow;
  const Initiator initiator =
      webkit_navigation_action_is_user_gesture(action) ? Initiator::Person : Initiator::Script;
  switch (chooseNavigation(uri ? uri : "", target, initiator)) {
  case NavigationChoice::Load:
    webkit_policy_decision_use(decision);
    break;
  case NavigationChoice::OpenWithSystem:
    webkit_policy_decision_ignore(decision);
    openWithSystem(GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view))), uri);
    break;
  case NavigationChoice::Refuse:
    webkit_policy_decision_ignore(decision);
    break;
  }
  return TRUE;
}

// New windows are never made; a link meant for one was handled by the policy above.
GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;
}

// The view asks to close (a WebDriver session ending): the window closes with it.
void onClose(WebKitWebView* view, gpointer) {
  gtk_widget_destroy(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}

WebKitSettings* viewSettings(DeveloperTools tools) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // The inspector reads and changes everything the pages show, so it is there only when asked
  // for, in any build.
  webkit_settings_set_enable_developer_extras(settings, tools == DeveloperTools::Shown);
  return settings;
}

} // namespace

MainWindow createMainWindow(const WindowOptions& options, WebKitWebContext* context,
                            WebKitUserContentManager* content, Automation automation,
                            DeveloperTools tools) {
  WebKitSettings* settings = viewSettings(tools);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", automation == Automation::Allowed, nullptr));
  g_object_unref(settings);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(onCreate), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(onClose), nullptr);
  limitContextMenu(view, tools);
  // The minimum applies to the content, so the frame's own size does not eat into it.
  gtk_widget_set_size_request(GTK_WIDGET(view), options.minimumWidth, options.minimumHeight);

  auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_widget_set_name(GTK_WIDGET(window), std::string(options.label).c_str());
  gtk_window_set_title(window, std::string(options.title).c_str());
  gtk_window_set_default_size(window, options.width, options.height);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  return {window, view};
}

} // namespace quorrel::shell
