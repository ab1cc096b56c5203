// The `data` resource: restoring a backup and thinning market history. Seeding and clearing the
// sample household come with the sample household.
#include "client/core/operations/market_history.h"
#include "client/core/operations/operation_support.h"
#include "client/core/operations/resources.h"
#include "client/core/operations/restore_backup.h"

namespace quorrel::operations {

void runDataOperation(std::string_view op, OperationContext& context) {
  if (op == "restore") return restoreBackup(context);
  if (op == "thinMarketHistory") return thinMarketHistory(context);
  failUnknownOperation();
}

} // namespace quorrel::operations
