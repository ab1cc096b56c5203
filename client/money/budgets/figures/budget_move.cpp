// An even split in whole smallest units, so no cent is lost or made up.
#include "client/money/budgets/figures/budget_move.h"

#include <cmath>
#include <cstdint>

namespace quorrel::budgets {

std::vector<double> splitEvenly(double amount, int parts, int decimals) {
  std::vector<double> split;
  if (parts < 1 || !std::isfinite(amount)) return split;
  const double scale = std::pow(10.0, decimals);
  const auto units = static_cast<std::int64_t>(std::llround(amount * scale));
  const std::int64_t each = units / parts;
  std::int64_t remainder = units % parts;
  for (int i = 0; i < parts; ++i) {
    std::int64_t share = each;
    if (remainder > 0) {
      ++share;
      --remainder;
    } else if (remainder < 0) {
      --share;
      ++remainder;
    }
    split.push_back(static_cast<double>(share) / scale);
  }
  return split;
}

} // namespace quorrel::budgets
