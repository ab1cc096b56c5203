// Hands a link to the program the desktop opens it with (the web browser, the mail program).
#pragma once

#include <string_view>

#include <gtk/gtk.h>

namespace quorrel::shell {

// Opens `uri` when mayOpenWithSystem allows it; anything else is ignored. A failure is written
// to standard error.
void openWithSystem(GtkWindow* parent, std::string_view uri);

} // namespace quorrel::shell
