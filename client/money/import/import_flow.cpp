// The open import flows.
#include "client/money/import/import_flow.h"

#include "client/core/ids.h"

#include <algorithm>

namespace quorrel::statement {
namespace {

// Holds at most four open import flows under fresh ids; opening a fifth drops the earliest opened,
// however recently it was used, and looking up its id then gives null.
constexpr std::size_t kOpenFlows = 4;

} // namespace

ImportFlow& ImportFlows::open(bool sheet, std::string fixedAccount) {
  while (order_.size() >= kOpenFlows) {
    flows_.erase(order_.front());
    order_.erase(order_.begin());
  }
  auto flow = std::make_unique<ImportFlow>();
  flow->id = newId();
  flow->sheet = sheet;
  flow->accountId = fixedAccount;
  flow->fixedAccount = std::move(fixedAccount);
  // Moving the unique_ptr below leaves the object in place, so this reference stays valid.
  ImportFlow& made = *flow;
  order_.push_back(made.id);
  flows_.emplace(made.id, std::move(flow));
  return made;
}

ImportFlow* ImportFlows::find(std::string_view id) {
  const auto found = flows_.find(id);
  return found == flows_.end() ? nullptr : found->second.get();
}

} // namespace quorrel::statement
