// Runs work on the GTK main thread, from any thread.
#pragma once

#include <functional>

namespace quorrel::shell {

// Runs `work` on the thread running the main loop: at once when called there, otherwise when
// the loop gets to it. Work queued after the loop has ended never runs.
void runOnMainThread(std::function<void()> work);

} // namespace quorrel::shell
