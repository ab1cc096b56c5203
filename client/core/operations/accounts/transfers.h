// Transfers the operations make themselves, between two accounts of one currency.
#pragma once

#include "client/core/json.h"

#include <string_view>

namespace quorrel::operations::accounts {

// A new transfer record dated `date`, in the stored field order, with a new id and `createdAt` now.
json::Value makeTransfer(std::string_view date, std::string_view fromAccountId,
                         std::string_view toAccountId, double amount, std::string_view currency,
                         std::string_view note, json::Allocator& allocator);

} // namespace quorrel::operations::accounts
