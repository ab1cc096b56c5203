// The main-thread hand-off over GLib's default main context.
#include "shell/main_thread.h"

#include <glib.h>

namespace quorrel::shell {

void runOnMainThread(std::function<void()> work) {
  GMainContext* main = g_main_context_default();
  if (g_main_context_is_owner(main)) {
    work();
    return;
  }
  // Always through the loop, never by taking the context over from another thread while the
  // loop is not running (as g_main_context_invoke would).
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(work)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, main);
  g_source_unref(source);
}

} // namespace quorrel::shell
