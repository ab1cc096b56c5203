// The settings change: a patch cleaned and written, the household's fields into `settings` and
// the person's own into their `userState` entry.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/operation_context.h"

namespace quorrel::operations {

// Cleans the patch, moves per-person fields still in `settings` to the person's entry, writes
// the household's fields and the person's, and puts the automatic cash accounts right when a
// currency was set. The result's `settings` is the person's view.
void applySettingsPatch(OperationContext& context, const json::Value& patch);

} // namespace quorrel::operations
