// Each request answered once the window has been presented.
#include "shell/present_requests.h"

#include <glib-unix.h>
#include <utility>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace quorrel::shell {

namespace {

void bringForward(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
  // Window managers keep windows from taking focus on a stale timestamp; the server's current
  // time shows the request is fresh.
  if (GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
      native != nullptr && GDK_IS_X11_WINDOW(native)) {
    gtk_window_present_with_time(window, gdk_x11_get_server_time(native));
    return;
  }
#endif
  gtk_window_present(window);
}

} // namespace

PresentRequests::PresentRequests(WindowInstance* instance) : instance_(instance) {
  g_weak_ref_init(&window_, nullptr);
  if (instance_ != nullptr && instance_->requestSocket() >= 0)
    source_ = g_unix_fd_add(instance_->requestSocket(), G_IO_IN, onRequest, this);
}

PresentRequests::~PresentRequests() {
  stop();
  g_weak_ref_clear(&window_);
}

void PresentRequests::setWindow(GtkWindow* window) {
  g_weak_ref_set(&window_, window);
}

void PresentRequests::stop() {
  if (source_ != 0) g_source_remove(std::exchange(source_, 0));
  // Once stopped, the instance is not touched again: it may go before this object does.
  if (instance_ != nullptr) std::exchange(instance_, nullptr)->stopListening();
}

gboolean PresentRequests::onRequest(gint, GIOCondition, gpointer data) {
  auto& requests = *static_cast<PresentRequests*>(data);
  while (auto request = requests.instance_->nextRequest()) {
    if (auto* window = static_cast<GtkWindow*>(g_weak_ref_get(&requests.window_))) {
      bringForward(window);
      g_object_unref(window);
    }
    request->confirm();
  }
  return G_SOURCE_CONTINUE;
}

} // namespace quorrel::shell
