// The reconciliation pool: an `untracked` entry that keeps an account's balance right, split by
// the user into real entries without changing the balance.
#pragma once

#include "client/core/operations/operation_context.h"

namespace quorrel::operations {

// Stores the drafts on the pool's account and takes their effect out of the pool.
void itemize(OperationContext& context);
// Updates one itemized entry; the pool absorbs the change of its effect.
void reitemize(OperationContext& context);
// Removes one itemized entry; its effect goes back into the pool.
void unitemize(OperationContext& context);

} // namespace quorrel::operations
