// The moment `main` began, for the window's start-up report.
#pragma once

#include <chrono>

namespace quorrel::shell {

// Marks the moment `main` began; call first thing.
void markMainStarted();

// The moment marked by markMainStarted.
std::chrono::steady_clock::time_point mainStartedAt();

} // namespace quorrel::shell
