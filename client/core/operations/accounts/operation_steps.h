// The operations of the `accounts`, `holdings` and `prices` resources, one function each; the
// entry points in account_operations.cpp route to them by `op`.
#pragma once

#include "client/core/operations/operation_context.h"

namespace quorrel::operations::accounts {

// Accounts: create, update, delete, archive, unarchive.
void createAccount(OperationContext& context);
void updateAccount(OperationContext& context);
void deleteAccount(OperationContext& context);
void archiveAccount(OperationContext& context);
void unarchiveAccount(OperationContext& context);

// Balances: statement reconciliation, its re-application, counted cash.
void reconcileAccount(OperationContext& context);
void reReconcileAccount(OperationContext& context);
void reconcileCash(OperationContext& context);

// Manual assets: value history and sale.
void setValuePoint(OperationContext& context);
void removeValuePoint(OperationContext& context);
void sellAsset(OperationContext& context);

// Transfers.
void addTransfer(OperationContext& context);
void deleteTransfer(OperationContext& context);

// Holdings.
void createHolding(OperationContext& context);
void updateHolding(OperationContext& context);
void deleteHolding(OperationContext& context);
void setSharePoint(OperationContext& context);
void removeSharePoint(OperationContext& context);
void sellShares(OperationContext& context);
void buyShares(OperationContext& context);
void editTrade(OperationContext& context);
void deleteTrade(OperationContext& context);
void importPositions(OperationContext& context);

// Prices.
void upsertPrice(OperationContext& context);
void deletePrice(OperationContext& context);

} // namespace quorrel::operations::accounts
