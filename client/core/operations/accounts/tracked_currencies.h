// Taking up a currency the household does not track yet.
#pragma once

#include "client/core/operations/operation_context.h"

#include <string_view>

namespace quorrel::operations::accounts {

// An account in a currency other than home while no foreign currency is set makes that currency
// the foreign one, and the cash accounts follow (a new one is stamped now).
void trackAccountCurrency(OperationContext& context, std::string_view currency);

} // namespace quorrel::operations::accounts
