// The app scheme on WebKit: hands each quorrel:// request of the web view to the server and
// sends its answer back on the main thread.
#pragma once

#include "shell/app_scheme_server.h"

#include <webkit2/webkit2.h>

namespace quorrel::shell {

// Registers the scheme on `context`, secure like https so that its pages get the web platform's
// secure-context features. `server` must outlive the context.
void registerAppScheme(WebKitWebContext* context, AppSchemeServer& server);

} // namespace quorrel::shell
