// How much of an equity grant has vested by a date.
#pragma once

#include "client/core/json.h"

#include <string_view>

namespace quorrel::accounts {

// The share of the grant's units vested on or before `date`, 0 to 1. Vesting falls on the grant
// date plus every multiple of the frequency's step (monthly 1, quarterly 3, semiannual 6, yearly
// 12 months) below `vestMonths`, and `vestMonths` itself; with a cliff, first on the cliff month
// and then on the later steps. 0 for a grant without a valid date or vesting length.
double vestedFraction(const json::Value& grant, std::string_view date);

} // namespace quorrel::accounts
