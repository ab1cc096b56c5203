// The system opener over GTK's URI launcher.
#include "shell/system_opener.h"

#include "shell/navigation_policy.h"

#include <cstdio>
#include <string>

namespace quorrel::shell {

// Asks mayOpenWithSystem first, then copies the link into a string, because GTK takes a
// null-terminated address and a string_view does not promise one.
void openWithSystem(GtkWindow* parent, std::string_view uri) {
  if (!mayOpenWithSystem(uri)) return;
  const std::string text(uri);
  GError* error = nullptr;
  if (!gtk_show_uri_on_window(parent, text.c_str(), GDK_CURRENT_TIME, &error)) {
    std::fprintf(stderr, "[opener] could not open a link: %s\n", error->message);
    g_error_free(error);
  }
}

} // namespace quorrel::shell
