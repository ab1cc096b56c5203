// The tax estimate: an income taxed through a table of brackets the household enters.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <vector>

namespace quorrel::planning {

struct Bracket {
  double floor = 0;
  double rate = 0; // 0 … 1
};

// 0 at 10 %, 25,000 at 20 %, 75,000 at 30 %: placeholders, not any country's law.
std::vector<Bracket> starterBrackets();

// Entries without a numeric floor of 0 or more are dropped, rates clamped to 0 … 1, sorted by
// floor, the first of each floor kept, at most 12; none left gives the starter brackets.
std::vector<Bracket> cleanBrackets(const json::Value& list);

struct BracketTax {
  double floor = 0;
  std::optional<double> ceiling; // none for the last, open-ended bracket
  double rate = 0;
  double tax = 0;
};

struct TaxEstimate {
  double income = 0;
  double tax = 0;
  double effectiveRate = 0; // 0 for no income
  double marginalRate = 0;  // the rate of the highest bracket whose floor is at most the income
  std::vector<BracketTax> brackets;
};

// `brackets` cleaned and sorted; a negative or non-finite income counts as 0.
TaxEstimate estimateTax(double income, const std::vector<Bracket>& brackets);

} // namespace quorrel::planning
