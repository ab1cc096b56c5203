// The one window, "main": a GTK window holding the web view with the app's pages.
#pragma once

#include "shell/app_configuration.h"
#include "shell/launch_options.h"

#include <webkit2/webkit2.h>

namespace quorrel::shell {

struct MainWindow {
  GtkWindow* window;
  WebKitWebView* view;
};

// Builds the window from `options` around a web view of `context` and `content`, keeping every
// navigation inside the app scheme and handing followed web, mailto: and tel: links to the
// system's opener. With automation allowed the view is built controlled by automation. The
// inspector and its menu item exist only with the developer tools shown; the context menu
// offers editing in editable fields and nothing elsewhere. Closing the window ends the main
// loop. The window is not shown yet.
MainWindow createMainWindow(const WindowOptions& options, WebKitWebContext* context,
                            WebKitUserContentManager* content, Automation automation,
                            DeveloperTools tools);

} // namespace quorrel::shell
