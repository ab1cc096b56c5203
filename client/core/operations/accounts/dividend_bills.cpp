// Keeping dividend bills in step with the positions they expect income from.
#include "client/core/operations/accounts/dividend_bills.h"

#include "client/core/json_access.h"
#include "client/core/operations/accounts/holding_records.h"
#include "client/core/operations/operation_support.h"

namespace quorrel::operations::accounts {

// Switches off dividend bills whose position can no longer pay. It reads the holdings as they
// stand, so callers run it after their change to a position is complete. Bills move one way only:
// nothing here turns one on again when shares come back.
void retireDividendBills(OperationContext& context, std::string_view accountId) {
  json::Value* bills = json::arrayMember(context.document, "bills");
  if (!bills) return;
  const json::Value& holdings = listOf(context.document, "holdings");
  for (json::Value& bill : bills->GetArray()) {
    const std::string_view holdingId = json::stringMember(bill, "holdingId");
    if (holdingId.empty() || json::stringMember(bill, "accountId") != accountId) continue;
    if (!isActiveRecord(bill)) continue;
    const json::Value* holding = findById(holdings, holdingId);
    // A missing share count reads as 0 and so ends the bill.
    const bool paying = holding && isActiveRecord(*holding) && isSecurity(*holding) &&
                        json::numberMember(*holding, "shares").value_or(0) > 0;
    if (paying) continue;
    json::setMemberBool(bill, "active", false, context.allocator());
    markRecord(context, "bills", bill);
  }
}

} // namespace quorrel::operations::accounts
