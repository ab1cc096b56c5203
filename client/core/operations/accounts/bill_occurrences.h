// The dated occurrences of bills, how each one counts, and the entries that counted occurrences
// add to an account's balance.
#pragma once

#include "client/core/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::operations::accounts {

// The bill's occurrence dates in [from, to]: a one-time bill's due date; a recurring bill's steps
// from its start date (months added to the start, the day clamped to the month), or its due day
// in each month when it has no start. A dividend bill (`holdingId`) falls on business days.
std::vector<std::string> billOccurrences(const json::Value& bill, std::string_view from,
                                         std::string_view to);

// The first day from `date` on that is neither a weekend nor a market holiday, looking at most
// seven days ahead.
std::string nextBusinessDay(std::string_view date);

// The entries that counted occurrences add to the account's balance: for each active bill on the
// account (when the account is active), the occurrences from the day after its last
// reconciliation to `today` that count as paid and have no linked entry.
json::Value billEntriesForAccount(const json::Value& document, const json::Value& account,
                                  std::string_view today, json::Allocator& allocator);

} // namespace quorrel::operations::accounts
