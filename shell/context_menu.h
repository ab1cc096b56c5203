// The web view's context menu, cut down to what an app offers (see context_menu_filter.h).
#pragma once

#include "shell/launch_options.h"

#include <webkit2/webkit2.h>

namespace quorrel::shell {

// Filters every context menu `view` is about to show; a menu left empty is not shown at all.
void limitContextMenu(WebKitWebView* view, DeveloperTools tools);

} // namespace quorrel::shell
