// Hands a link to the program the desktop opens it with (the web browser, the mail program).
#pragma once

#include <gtk/gtk.h>
#include <string_view>

namespace quorrel::shell {

// Opens `uri` when mayOpenWithSystem allows it; anything else is ignored. A failure is written
// to standard error.
void openWithSystem(GtkWindow* parent, std::string_view uri);

} // namespace quorrel::shell
