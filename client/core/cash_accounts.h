// The automatic cash accounts: one per tracked currency, active, and never two of one currency.
#pragma once

#include "client/core/json.h"

#include <functional>
#include <string_view>

namespace quorrel {

using CashAccountMaker = std::function<json::Value(std::string_view code)>;

// A new cash account of a currency: id `sys-cash-{code}`, name "{code} - Cash", balance 0.
json::Value makeCashAccount(std::string_view code, std::string_view createdAt,
                            json::Allocator& allocator);

// For the home currency and, when set, the foreign currency: the first cash account of that
// currency (active or not) is made active, else `make(code)` is appended. Every active cash
// account in any other currency is then made inactive.
void ensureCashAccounts(json::Value& accounts, const json::Value& settings,
                        const CashAccountMaker& make, json::Allocator& allocator);

// Folds cash accounts of one currency into one: active first, then oldest, then by id survives,
// active if any was, with the others' opening balances added; entries, bills, goals and
// transfers that named a removed account name the survivor.
void mergeDuplicateCashAccounts(json::Value& document, json::Allocator& allocator);

// An account counts as active unless it says `active: false`.
bool isActiveAccount(const json::Value& account);
bool isCashAccount(const json::Value& account);

} // namespace quorrel
