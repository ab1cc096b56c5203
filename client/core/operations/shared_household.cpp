// Filling the shared household and telling its listeners.
#include "client/core/operations/shared_household.h"

#include <algorithm>

namespace quorrel::operations {

FinanceData SharedHousehold::data() const {
  std::lock_guard lock(mutex_);
  return data_;
}

void SharedHousehold::fill(FinanceData data) {
  std::vector<std::pair<ListenerId, Listener>> listeners;
  {
    std::lock_guard lock(mutex_);
    data_ = data;
    listeners = listeners_;
  }
  // Called outside the lock, so a listener may read the household or add a listener.
  for (const auto& [id, listener] : listeners) {
    try {
      listener(data);
    } catch (...) {
      // A failing view must not stop the others from seeing the change.
    }
  }
}

SharedHousehold::ListenerId SharedHousehold::addListener(Listener listener) {
  std::lock_guard lock(mutex_);
  const ListenerId id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void SharedHousehold::removeListener(ListenerId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [&](const auto& entry) { return entry.first == id; });
}

} // namespace quorrel::operations
