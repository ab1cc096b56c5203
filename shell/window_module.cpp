// The module over dlopen; it is never unloaded, since GTK cannot be.
#include "shell/window_module.h"

#include "shell/startup_failure.h"

#include <dlfcn.h>
#include <string>
#include <system_error>

namespace quorrel::shell {

// Builds the module's path from the executable's own link, loads it with dlopen, finds the entry
// by name and passes the start values on to it; a failure before that call is reported and
// returned as startupFailureStatus.
std::filesystem::path windowModulePath() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::path() : executable.parent_path()) / windowModuleFileName;
}

int runWindowModule(const WindowStart& start) {
  const std::filesystem::path path = windowModulePath();
  // RTLD_LOCAL keeps the module's symbols out of the lookups of libraries loaded later; the entry
  // is reached through dlsym alone.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    reportRunFailure(std::string("the window module cannot be loaded: ") + dlerror());
    return startupFailureStatus;
  }
  auto* entry = reinterpret_cast<WindowEntry*>(dlsym(module, windowEntrySymbol));
  if (entry == nullptr) {
    reportRunFailure("the window module " + path.string() + " has no entry " + windowEntrySymbol);
    return startupFailureStatus;
  }
  return entry(start);
}

} // namespace quorrel::shell
