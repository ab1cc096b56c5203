// The start-up thread over POSIX threads, whose stack size std::thread cannot set.
#include "shell/startup_thread.h"

#include <pthread.h>

namespace quorrel::shell {

namespace {

// Runs the caller's work on a POSIX thread with the requested stack size and blocks until it ends.
// ThreadWork only refers to the caller's arguments, and the join keeps them valid while the thread
// uses them.
struct ThreadWork {
  const std::string& name;
  const std::function<void()>& work;
};

void* runWork(void* data) {
  auto& thread = *static_cast<ThreadWork*>(data);
  // Linux refuses names longer than 15 bytes plus the terminator, so a longer one is cut.
  pthread_setname_np(pthread_self(), thread.name.substr(0, 15).c_str());
  thread.work();
  return nullptr;
}

} // namespace

ThreadStart runOnOwnThread(const std::string& name, std::size_t stackBytes,
                           const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return ThreadStart::NotStarted;
  ThreadWork thread{name, work};
  pthread_t handle;
  // A refused stack size, such as one below the system's minimum, means no thread is created.
  const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                       pthread_create(&handle, &attributes, runWork, &thread) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return ThreadStart::NotStarted;
  pthread_join(handle, nullptr);
  return ThreadStart::Joined;
}

} // namespace quorrel::shell
