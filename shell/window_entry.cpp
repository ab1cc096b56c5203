// The window module's entry, looked up by name when the executable loads the module.
#include "shell/app_run.h"

extern "C" __attribute__((visibility("default"))) int
quorrel_window_run(const quorrel::shell::WindowStart& start) {
  return quorrel::shell::run(start);
}
