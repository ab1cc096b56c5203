// A ticket queue: each caller draws a number and waits until it is served.
#include "client/core/storage/write_queue.h"

namespace quorrel::storage {

WriteQueue::Turn WriteQueue::wait() {
  std::unique_lock lock(mutex_);
  if (depth_ > 0 && holder_ == std::this_thread::get_id()) {
    ++depth_;
    return Turn(*this);
  }
  const std::uint64_t ticket = nextTicket_++;
  turnEnded_.wait(lock, [&] { return serving_ == ticket; });
  holder_ = std::this_thread::get_id();
  depth_ = 1;
  return Turn(*this);
}

void WriteQueue::end() {
  {
    std::lock_guard lock(mutex_);
    if (--depth_ > 0) return;
    holder_ = std::thread::id();
    ++serving_;
  }
  turnEnded_.notify_all();
}

WriteQueue::Turn::~Turn() {
  if (queue_) queue_->end();
}

} // namespace quorrel::storage
