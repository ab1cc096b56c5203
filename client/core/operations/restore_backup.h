// Restoring a household backup: the working document's data replaced by the backup's.
#pragma once

#include "client/core/operations/operation_context.h"

namespace quorrel::operations {

// `export` is a finance document, or an export file {app: "Quorrel", exportedAt, data} holding
// one. Checked for size and shape before anything changes; the result counts what came in.
void restoreBackup(OperationContext& context);

} // namespace quorrel::operations
