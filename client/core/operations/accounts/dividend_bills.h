// Dividend bills follow their holdings: a bill expecting dividends from a position that is gone
// stops.
#pragma once

#include "client/core/operations/operation_context.h"

#include <string_view>

namespace quorrel::operations::accounts {

// Every active bill on the account tied to a holding (`holdingId`) that is missing, inactive, not
// a security or holds no shares becomes inactive.
void retireDividendBills(OperationContext& context, std::string_view accountId);

} // namespace quorrel::operations::accounts
