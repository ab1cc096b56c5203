// Account balances from the document: what entries and transfers add to an account, and the
// opening balance that makes the ledger agree with a statement.
#pragma once

#include "client/core/json.h"

#include <string_view>

namespace quorrel::operations {

// The balance of an account: an asset's is its opening value; any other's is its opening balance
// plus the signed effects of its entries and the transfers in, minus the transfers out.
double accountBalance(const json::Value& document, const json::Value& account);

// What a transfer does to an account's balance: minus `amount` out, plus `toAmount` (else
// `amount`) in, 0 when it does not touch the account.
double transferEffect(const json::Value& transfer, std::string_view accountId);

// The opening balance that gives `balance` on `date`: the balance minus the signed effects of the
// account's non-pending entries and of its transfers dated on or before that date.
double solvedOpeningBalance(const json::Value& document, const json::Value& account, double balance,
                            std::string_view date);

// Reconciles an account to a statement: `reconciledBalance` and `reconciledOn` are set, the
// point is recorded in `reconcileHistory` (one per date, sorted, the latest 24) and the opening
// balance is solved for it. The caller checks the balance, the date and the edit right.
void reconcileAccountTo(const json::Value& document, json::Value& account, double balance,
                        std::string_view date, json::Allocator& allocator);

} // namespace quorrel::operations
