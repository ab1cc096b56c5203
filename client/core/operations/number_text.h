// JavaScript's Math.round and Number.prototype.toFixed, as balances and trade notes need them.
#pragma once

#include <string>

namespace quorrel::operations {

// Math.round: halves go up (-2.5 gives -2).
double jsRound(double number);
// Math.round(number * 10^4) / 10^4: the precision balances are compared at.
double roundTo4Decimals(double number);
// number.toFixed(digits) for 0..20 digits: the decimal nearest the exact binary value, a tie going
// away from zero; NaN, infinities and sizes from 10^21 on as String(number).
std::string jsToFixed(double number, int digits);

} // namespace quorrel::operations
