// The entry points of the `accounts`, `holdings` and `prices` resources: each `op` to its step.
#include "client/core/operations/accounts/account_operations.h"

#include "client/core/operations/accounts/operation_steps.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace quorrel::operations {
namespace {

using Step = void (*)(OperationContext&);

// Turns an operation name into a call. Each entry point holds a constant table of names and
// functions and passes it to route, which looks for an exact match, runs that one step on the
// caller's context and stops. Names are resolved per resource, so "delete" reaches a different
// function from each entry point. An exception from a step passes through to the caller.
template <std::size_t N>
void route(const std::array<std::pair<std::string_view, Step>, N>& steps, std::string_view op,
           OperationContext& context) {
  for (const auto& [name, step] : steps) {
    if (name != op) continue;
    step(context);
    return;
  }
  // The bank-feed operations arrive with the bank feed; until then they are unknown too.
  throw std::runtime_error("Unknown operation.");
}

} // namespace

void runAccountOperation(std::string_view op, OperationContext& context) {
  using namespace accounts;
  // The size has to match the rows. Too many rows do not compile, but too few leave a trailing
  // pair with an empty name and a null function, which an empty `op` would match. Change the
  // number together with the table.
  static constexpr std::array<std::pair<std::string_view, Step>, 13> steps = {{
      {"create", createAccount},
      {"update", updateAccount},
      {"delete", deleteAccount},
      {"archive", archiveAccount},
      {"unarchive", unarchiveAccount},
      {"reconcile", reconcileAccount},
      {"reReconcile", reReconcileAccount},
      {"reconcileCash", reconcileCash},
      {"setValuePoint", setValuePoint},
      {"removeValuePoint", removeValuePoint},
      {"sellAsset", sellAsset},
      {"addTransfer", addTransfer},
      {"deleteTransfer", deleteTransfer},
  }};
  // N is deduced from the table, so the three tables of different sizes share one lookup.
  route(steps, op, context);
}

void runHoldingOperation(std::string_view op, OperationContext& context) {
  using namespace accounts;
  static constexpr std::array<std::pair<std::string_view, Step>, 10> steps = {{
      {"create", createHolding},
      {"update", updateHolding},
      {"delete", deleteHolding},
      {"setSharePoint", setSharePoint},
      {"removeSharePoint", removeSharePoint},
      {"sell", sellShares},
      {"buy", buyShares},
      {"editTrade", editTrade},
      {"deleteTrade", deleteTrade},
      {"import", importPositions},
  }};
  route(steps, op, context);
}

void runPriceOperation(std::string_view op, OperationContext& context) {
  using namespace accounts;
  static constexpr std::array<std::pair<std::string_view, Step>, 2> steps = {{
      {"upsert", upsertPrice},
      {"delete", deletePrice},
  }};
  route(steps, op, context);
}

} // namespace quorrel::operations
