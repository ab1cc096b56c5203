// Keeps the moment `main` began.
#include "shell/startup_clock.h"

namespace quorrel::shell {

namespace {

std::chrono::steady_clock::time_point mainStarted;

} // namespace

void markMainStarted() {
  mainStarted = std::chrono::steady_clock::now();
}

std::chrono::steady_clock::time_point mainStartedAt() {
  return mainStarted;
}

} // namespace quorrel::shell
