// Activity codes of mutations.
#include "client/core/operations/mutation_hooks.h"

#include "client/core/json_access.h"

namespace quorrel::operations {

// Maps a mutation's resource, and for transactions and data also its `op`, to the code that
// postMutation records once the change is stored.
std::string activityCode(std::string_view resource, const json::Value& payload) {
  const std::string_view op = json::stringMember(payload, "op");
  if (resource == "transactions") {
    if (op == "create" || op == "createBatch") return "txn-create";
    if (op == "delete" || op == "unitemize") return "txn-delete";
    // Any other op, also a missing one, counts as an update.
    return "txn-update";
  }
  if (resource == "bills") return "bill-write";
  if (resource == "settings" || resource == "rules" || resource == "payees" ||
      resource == "scenarios" || resource == "events")
    return "settings-write";
  if (resource == "accounts" || resource == "holdings" || resource == "prices")
    return "account-write";
  if (resource == "goals") return "goal-write";
  if (resource == "import") return "txn-create";
  if (resource == "data") {
    if (op == "seedDemo") return "txn-create";
    if (op == "clearDemo") return "txn-delete";
    return "settings-write";
  }
  // postMutation passes this empty code on to the activity log like any other.
  return {};
}

} // namespace quorrel::operations
