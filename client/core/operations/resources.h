// The operations of the resources served on the device, one entry point per resource; the
// dispatcher routes each `op` here. Each fails with "Unknown operation." for an `op` it does not
// have. The `accounts`, `holdings` and `prices` resources are in accounts/account_operations.h.
#pragma once

#include "client/core/operations/operation_context.h"

#include <string_view>

namespace quorrel::operations {

void runTransactionOperation(std::string_view op, OperationContext& context);
void runBillOperation(std::string_view op, OperationContext& context);
void runGoalOperation(std::string_view op, OperationContext& context);
// The payload is the patch; there is no `op`.
void runSettingsOperation(std::string_view op, OperationContext& context);
void runRuleOperation(std::string_view op, OperationContext& context);
void runPayeeOperation(std::string_view op, OperationContext& context);
void runScenarioOperation(std::string_view op, OperationContext& context);
void runEventOperation(std::string_view op, OperationContext& context);
// The payload is the import; there is no `op`.
void runImportOperation(std::string_view op, OperationContext& context);
void runDataOperation(std::string_view op, OperationContext& context);

} // namespace quorrel::operations
