// Ownership of one GObject reference, released when the owner goes, so that teardown follows
// declaration order.
#pragma once

#include <glib-object.h>
#include <memory>

namespace quorrel::shell {

struct GObjectRelease {
  void operator()(gpointer object) const { g_object_unref(object); }
};

template <class T> using GObjectPtr = std::unique_ptr<T, GObjectRelease>;

} // namespace quorrel::shell
