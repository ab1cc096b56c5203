// One debt's payoff outlook.
#include "client/home/accounts/figures/payoff_outlook.h"

#include "client/core/dates.h"

#include <algorithm>
#include <cmath>

namespace quorrel::accounts {
namespace {

// Works out a single debt's payoff at the payment alone, then with any extra, and sums the
// combined payment into years. Each feasible run's month count is added to today's month to give
// its end date, so an infeasible run leaves its date empty.
std::string monthsFrom(std::string_view today, int months) {
  return addMonthsToMonth(monthOf(today), months);
}

} // namespace

std::optional<PayoffOutlook> payoffOutlook(const PayoffInputs& inputs, std::string_view today) {
  const double owed = std::max(0.0, inputs.owed);
  // The negated comparison also turns away a NaN payment, which `payment <= 0` would let through.
  if (!(owed > 0) || !(inputs.payment > 0) || !std::isfinite(inputs.aprPercent))
    return std::nullopt;
  const Debt debt{"debt", "Debt", owed, inputs.aprPercent / 100, inputs.payment};
  PayoffOutlook outlook;
  outlook.baseline = projectPayoff({&debt, 1}, 0, PayoffStrategy::Baseline);
  if (outlook.baseline.feasible)
    outlook.baselineDebtFree = monthsFrom(today, outlook.baseline.monthsToDebtFree);
  const double extra = std::isfinite(inputs.extra) ? std::max(0.0, inputs.extra) : 0;
  if (extra > 0) {
    outlook.withExtra = projectPayoff({&debt, 1}, extra, PayoffStrategy::Avalanche);
    if (outlook.withExtra->feasible)
      outlook.extraDebtFree = monthsFrom(today, outlook.withExtra->monthsToDebtFree);
  }
  // Unlike the baseline, the table includes the extra; too small a payment gives no rows, so
  // `years` stays empty.
  std::vector<PayoffYear> years =
      payoffYears(amortise(owed, inputs.aprPercent / 100, inputs.payment + extra));
  if (showsYearTable(years)) outlook.years = std::move(years);
  return outlook;
}

} // namespace quorrel::accounts
