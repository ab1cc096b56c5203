// Generates large, realistic households for the benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace quorrel::bench {

// The compact JSON text of a schema-3 document with `transactions` entries spread over ten
// years and a handful of accounts, bills and goals. The same count always gives the same text.
std::string generateHouseholdText(std::size_t transactions);

} // namespace quorrel::bench
