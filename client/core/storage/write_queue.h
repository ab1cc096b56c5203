// The one queue every write of the working document waits in: turns are given strictly in the
// order they were asked for, also when several threads ask at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace quorrel::storage {

class WriteQueue {
public:
  // Holds the turn until it is destroyed; the next caller in line goes on then, whatever
  // became of this one.
  class Turn {
  public:
    explicit Turn(WriteQueue& queue) : queue_(&queue) {}
    Turn(Turn&& other) noexcept : queue_(other.queue_) { other.queue_ = nullptr; }
    Turn& operator=(Turn&&) = delete;
    Turn(const Turn&) = delete;
    ~Turn();

  private:
    WriteQueue* queue_;
  };

  // Blocks until every earlier caller's turn has ended. A thread that already holds the turn
  // (a write inside a transaction that spans several stores) goes on at once.
  Turn wait();

private:
  void end();

  std::mutex mutex_;
  std::condition_variable turnEnded_;
  std::uint64_t nextTicket_ = 0;
  std::uint64_t serving_ = 0;
  std::thread::id holder_;
  int depth_ = 0;
};

} // namespace quorrel::storage
