// Recording and removing a security's share count on a date.
#include "client/core/dates.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/holding_records.h"
#include "client/core/operations/accounts/operation_steps.h"
#include "client/core/operations/operation_support.h"
#include "client/core/validators/validator_support.h"

#include <string>

namespace quorrel::operations::accounts {

// Sets or removes the share count a holding has on one date. Each operation checks its input
// before it looks up the holding, and marks the record as changed after the edit. Setting wants a
// valid date and a security; removal wants any non-empty date.
void setSharePoint(OperationContext& context) {
  const std::string date = textArgument(context.payload, "date");
  if (!isValidDate(date)) validation::fail(validation::kDateRequired, "date");
  const double shares = numberArgument(context.payload, "shares");
  // The negated test also refuses NaN, which `shares < 0` would let through.
  if (!(shares >= 0)) validation::fail("Shares must be zero or a positive number.", "shares");
  json::Value& holding = holdingOfPayload(context, MissingHolding::Named);
  if (!isSecurity(holding)) validation::fail("Share history applies to security holdings only.");
  setSharePointOn(holding, date, shares, context.allocator());
  markRecord(context, "holdings", holding);
}

void removeSharePoint(OperationContext& context) {
  const std::string date = textArgument(context.payload, "date");
  if (date.empty()) validation::fail("A date is required.");
  json::Value& holding = holdingOfPayload(context, MissingHolding::Unnamed);
  // A removal that reports false leaves the holding unmarked.
  if (removeSharePointOn(holding, date)) markRecord(context, "holdings", holding);
}

} // namespace quorrel::operations::accounts
