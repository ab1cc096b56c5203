// Carrying a category's budget over when groups are taken away from it.
#pragma once

#include <string>
#include <vector>

namespace quorrel::budgets {

// Splits `amount` evenly into `parts` in the currency's smallest unit (`decimals` places), the
// remainder going one smallest unit at a time to the first parts, so the parts always add up to
// the amount. None for fewer than one part.
std::vector<double> splitEvenly(double amount, int parts, int decimals = 2);

} // namespace quorrel::budgets
