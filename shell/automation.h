// Lets WebDriver drive the window, for page tests only (`quorrel --automation`).
#pragma once

#include "shell/app_configuration.h"

#include <webkit2/webkit2.h>

namespace quorrel::shell {

// Allows automation on `context`: a session names the application as the product (the
// capability `browserName` must match it) and is given `view`, which must have been built with
// `is-controlled-by-automation`.
void allowAutomation(WebKitWebContext* context, const AppConfiguration& configuration,
                     WebKitWebView* view);

} // namespace quorrel::shell
