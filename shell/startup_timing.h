// Reports how long start-up took, up to the first page loaded, when QUORREL_REPORT_STARTUP is set.
#pragma once

#include <webkit2/webkit2.h>

namespace quorrel::shell {

// With QUORREL_REPORT_STARTUP set, writes one line to standard error when `view` first finishes
// loading a page: "quorrel: first page loaded N ms after the process started (M ms after main)".
void reportFirstPageLoad(WebKitWebView* view);

} // namespace quorrel::shell
