// Brings the window forward when a later start on the same data directory asks for it.
#pragma once

#include "shell/single_instance.h"

#include <gtk/gtk.h>

namespace quorrel::shell {

class PresentRequests {
public:
  // Watches `instance`'s socket on the main loop; with no instance (an unguarded directory)
  // there is nothing to watch. `instance` must outlive this object, or its stop().
  explicit PresentRequests(WindowInstance* instance);
  // Stops (see stop).
  ~PresentRequests();
  PresentRequests(const PresentRequests&) = delete;
  PresentRequests& operator=(const PresentRequests&) = delete;

  // The window to bring forward: the main window, or the error window shown instead.
  void setWindow(GtkWindow* window);
  // Stops watching and listening, as the window goes: later starts then wait for the lock.
  // After this the instance may go before this object does.
  void stop();

private:
  static gboolean onRequest(gint socket, GIOCondition condition, gpointer data);

  WindowInstance* instance_;
  guint source_ = 0;
  // Weak: the window may be destroyed before the requests stop.
  GWeakRef window_;
};

} // namespace quorrel::shell
