// Runs start-up work on a thread of its own with a stack of a chosen size, and waits for it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quorrel::shell {

enum class ThreadStart { Joined, NotStarted };

// Runs `work` on a new thread named `name` (at most 15 bytes) whose stack holds `stackBytes`,
// and returns once it has finished. NotStarted when the system refuses such a thread; `work`
// has then not run. `work` must not throw.
ThreadStart runOnOwnThread(const std::string& name, std::size_t stackBytes,
                           const std::function<void()>& work);

} // namespace quorrel::shell
