// The shared in-memory household: one observable copy of the working document that every view
// reads, refilled after every successful operation.
#pragma once

#include "client/core/operations/finance_data.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace quorrel::operations {

class SharedHousehold {
public:
  using Listener = std::function<void(const FinanceData&)>;
  using ListenerId = std::uint64_t;

  FinanceData data() const;

  // Replaces the household and then calls every listener with it. A listener that throws is
  // ignored; the others are still called.
  void fill(FinanceData data);

  ListenerId addListener(Listener listener);
  void removeListener(ListenerId id);

private:
  mutable std::mutex mutex_;
  FinanceData data_;
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextId_ = 1;
};

} // namespace quorrel::operations
