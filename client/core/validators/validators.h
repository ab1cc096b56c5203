// The record validators: each turns a loose form draft into the clean record that is stored, or
// throws ValidationError with the user-facing message and the draft field at fault.
#pragma once

#include "client/core/json.h"
#include "client/core/validation_error.h"

namespace quorrel {

// Every validator reads `homeCurrency`, `foreignCurrency` and `defaultRate` from `settings`
// ("USD", none and 0 when absent or wrong-typed). `accounts` is the household's account list; an
// empty list, or anything that is not a list, skips the checks that need accounts. The clean
// record is built in `allocator`, its members in the stored field order, without `id`,
// `createdAt` or `updatedAt`.

// `rules` is the household's category rules; an empty list or a non-list applies none.
json::Value validateTransaction(const json::Value& draft, const json::Value& settings,
                                const json::Value& accounts, const json::Value& rules,
                                json::Allocator& allocator);
json::Value validateBill(const json::Value& draft, const json::Value& settings,
                         const json::Value& accounts, json::Allocator& allocator);
json::Value validateGoal(const json::Value& draft, const json::Value& settings,
                         const json::Value& accounts, json::Allocator& allocator);
json::Value validateContribution(const json::Value& draft, const json::Value& settings,
                                 json::Allocator& allocator);
json::Value validateAccount(const json::Value& draft, const json::Value& settings,
                            const json::Value& accounts, json::Allocator& allocator);
json::Value validateTransfer(const json::Value& draft, const json::Value& settings,
                             const json::Value& accounts, json::Allocator& allocator);
json::Value validateHolding(const json::Value& draft, const json::Value& settings,
                            const json::Value& accounts, json::Allocator& allocator);
json::Value validatePrice(const json::Value& draft, json::Allocator& allocator);

// Tags from a list, or from one comma-separated text: each trimmed, lower-cased, cut to 40
// characters and trimmed again; empty ones and repeats dropped; at most 20. Always a list.
json::Value normalizeTags(const json::Value& value, json::Allocator& allocator);
// Attachment references: relative paths of letters, digits, `.`, `_`, `/` and `-`, at most 256
// characters, without empty, `.` or `..` segments. Invalid ones and repeats are dropped
// silently; at most 10 are kept. Always a list.
json::Value normalizeAttachments(const json::Value& value, json::Allocator& allocator);

} // namespace quorrel
