// The `accounts`, `holdings` and `prices` resources, and the account rules other operations use.
#pragma once

#include "client/core/json.h"
#include "client/core/operations/operation_context.h"

#include <string_view>

namespace quorrel::operations {

// Run one operation of the resource; an unknown `op` fails with "Unknown operation.". The
// messages of refused requests are ValidationErrors; a record that is gone is a plain error,
// except where the page names it ("Account not found." in archive, …).
void runAccountOperation(std::string_view op, OperationContext& context);
void runHoldingOperation(std::string_view op, OperationContext& context);
void runPriceOperation(std::string_view op, OperationContext& context);

// The edit right: whether the person may change this account. Always for a cash account, on a
// device without an account and for its creator; otherwise it depends on the household's member
// list (household_members.h), and is granted when that list is not known and the account names
// no creator.
bool canEditAccount(const json::Value& account, std::string_view userKey);

// The signed effect of an entry on an account, in the account's currency: income adds, payment
// and withdrawal subtract, converted when the account is in another currency (through
// `foreignAmount`, else the entry's rate or the household's default rate; 0 with no rate).
double signedEffect(const json::Value& entry, const json::Value& account,
                    const json::Value& settings);

} // namespace quorrel::operations
