// Process start time from /proc (clock ticks since boot), compared with the boot-time clock.
#include "shell/startup_timing.h"

#include "shell/startup_clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>

namespace quorrel::shell {

namespace {

// Milliseconds since the kernel started this process; nothing when /proc cannot tell.
std::optional<double> millisecondsSinceProcessStart() {
  std::ifstream file("/proc/self/stat");
  const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::size_t afterName = stat.rfind(')');
  if (afterName == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(afterName + 2));
  std::string field;
  // Field 22 of the line is the start time; the fields after the name begin with field 3.
  for (int number = 3; number <= 22; ++number)
    if (!(fields >> field)) return std::nullopt;
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double nowMilliseconds = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1e6;
  return nowMilliseconds - std::stod(field) * 1000.0 / ticksPerSecond;
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(onLoadChanged), nullptr);
  const auto sinceMain =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainStartedAt())
          .count();
  const std::optional<double> sinceStart = millisecondsSinceProcessStart();
  std::fprintf(
      stderr, "quorrel: first page loaded %.0f ms after the process started (%.0f ms after main)\n",
      sinceStart.value_or(sinceMain), sinceMain);
}

} // namespace

void reportFirstPageLoad(WebKitWebView* view) {
  const char* wanted = std::getenv("QUORREL_REPORT_STARTUP");
  if (wanted == nullptr || *wanted == '\0') return;
  g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
}

} // namespace quorrel::shell
