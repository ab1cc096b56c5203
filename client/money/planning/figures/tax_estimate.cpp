// Bracket cleaning and the tax of an income.
#include "client/money/planning/figures/tax_estimate.h"

#include "client/core/json_access.h"

#include <algorithm>
#include <cmath>

namespace quorrel::planning {

// Turns a stored or typed list of brackets into a sorted table and taxes an income through it,
// slice by slice. cleanBrackets has to run first, because estimateTax takes each ceiling from the
// next floor and relies on ascending, distinct floors. A list with nothing usable in it falls back
// to the starter table.
std::vector<Bracket> starterBrackets() {
  return {{0, 0.1}, {25000, 0.2}, {75000, 0.3}};
}

std::vector<Bracket> cleanBrackets(const json::Value& list) {
  std::vector<Bracket> brackets;
  if (list.IsArray())
    for (const json::Value& entry : list.GetArray()) {
      if (!entry.IsObject()) continue;
      const std::optional<double> floor = json::numberMember(entry, "floor");
      const std::optional<double> rate = json::numberMember(entry, "rate");
      if (!floor || !std::isfinite(*floor) || *floor < 0 || !rate || !std::isfinite(*rate))
        continue;
      brackets.push_back({*floor, std::clamp(*rate, 0.0, 1.0)});
    }
  // The stable sort keeps the list's order among equal floors, so the unique step below retains
  // the one entered first.
  std::stable_sort(brackets.begin(), brackets.end(),
                   [](const Bracket& a, const Bracket& b) { return a.floor < b.floor; });
  brackets.erase(std::unique(brackets.begin(), brackets.end(),
                             [](const Bracket& a, const Bracket& b) { return a.floor == b.floor; }),
                 brackets.end());
  if (brackets.size() > 12) brackets.resize(12);
  if (brackets.empty()) return starterBrackets();
  return brackets;
}

TaxEstimate estimateTax(double income, const std::vector<Bracket>& brackets) {
  TaxEstimate estimate;
  estimate.income = std::isfinite(income) && income > 0 ? income : 0;
  for (std::size_t index = 0; index < brackets.size(); ++index) {
    BracketTax part;
    part.floor = brackets[index].floor;
    part.rate = brackets[index].rate;
    if (index + 1 < brackets.size()) part.ceiling = brackets[index + 1].floor;
    const double top = part.ceiling ? std::min(estimate.income, *part.ceiling) : estimate.income;
    // With the starter brackets an income of 30,000 gives 25,000 × 0.1 = 2,500, then 5,000 × 0.2 =
    // 1,000; in the third, 30,000 − 75,000 is negative and max makes it 0.
    part.tax = std::max(0.0, top - part.floor) * part.rate;
    estimate.tax += part.tax;
    if (part.floor <= estimate.income) estimate.marginalRate = part.rate;
    estimate.brackets.push_back(part);
  }
  estimate.effectiveRate = estimate.income > 0 ? estimate.tax / estimate.income : 0;
  return estimate;
}

} // namespace quorrel::planning
