// Settings that name an account: saved import mappings and category rules.
#pragma once

#include "client/core/operations/operation_context.h"

#include <string_view>

namespace quorrel::operations::accounts {

// Statement and position import profiles bound to the account lose `accountId`.
void unbindImportProfiles(OperationContext& context, std::string_view accountId);
// Category rules bound to the account are removed.
void removeAccountRules(OperationContext& context, std::string_view accountId);

} // namespace quorrel::operations::accounts
