// One window per data directory: the first start holds a lock in the data directory and listens
// on an abstract Unix socket named after it; a later start on the same directory asks that
// window to come forward and leaves. No GTK here: a later start never loads the window.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quorrel::shell {

// A later start waiting for the window to come forward; it is answered once the window has.
class PresentRequest {
public:
  explicit PresentRequest(int connection) : connection_(connection) {}
  ~PresentRequest();
  PresentRequest(PresentRequest&& other) noexcept;
  PresentRequest& operator=(PresentRequest&&) = delete;
  PresentRequest(const PresentRequest&) = delete;

  // Tells the later start that the window came forward, so that it exits with status 0. A start
  // that has already given up is not an error.
  void confirm();

private:
  int connection_;
};

// The first start's hold on the data directory, for as long as it lives.
class WindowInstance {
public:
  WindowInstance(int lockFile, int listener) : lockFile_(lockFile), listener_(listener) {}
  // Stops listening, then releases the lock.
  ~WindowInstance();
  WindowInstance(const WindowInstance&) = delete;
  WindowInstance& operator=(const WindowInstance&) = delete;

  // The listening socket, for a main loop to watch; -1 once stopped, or when the name was taken
  // by another program (later starts then cannot reach this window and say so).
  int requestSocket() const { return listener_; }
  // The next later start waiting to be answered; nothing when none waits. Never blocks.
  // Connections from another user's processes are closed unanswered.
  std::optional<PresentRequest> nextRequest();
  // Closes the socket while the lock is still held, as the window goes: a later start then
  // waits for the lock rather than for an answer that would never come.
  void stopListening();

private:
  int lockFile_;
  int listener_;
};

enum class WindowClaimOutcome {
  // This start holds the directory: it opens the window.
  First,
  // The window already open on the directory came forward: this start is done.
  Presented,
  // Another start holds the directory but its window did not answer in time.
  Unanswered,
  // The directory cannot hold the lock (it cannot be created, or its file system refuses locks):
  // the window opens unguarded and storage reports what is wrong with the directory.
  Unguarded,
};

struct WindowClaim {
  WindowClaimOutcome outcome;
  // Set for First.
  std::unique_ptr<WindowInstance> instance;
};

// The name of the lock file inside the data directory; it stays there between runs.
inline constexpr const char* windowLockFileName = "window.lock";

// Claims `dataDirectory` (created if missing) for this start's window. When another start holds
// it, asks that window to come forward and waits up to `patience` for its answer, retrying while
// that start is still binding its socket or is going away (then this start may become First).
WindowClaim claimWindow(const std::filesystem::path& dataDirectory,
                        std::chrono::milliseconds patience);

} // namespace quorrel::shell
