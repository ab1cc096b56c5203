// The payoff panel's figures for one card or loan: the run at the payment as entered, the run
// with an extra payment, and the year table, as the panel and `quorrel report payoff` show them.
#pragma once

#include "client/home/accounts/figures/payoff_projection.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel::accounts {

struct PayoffInputs {
  double owed = 0;       // positive
  double aprPercent = 0; // 19.99 for 19.99 %; 0 is a real rate, not a missing one
  double payment = 0;    // monthly
  double extra = 0;      // monthly, on top of the payment
};

struct PayoffOutlook {
  PayoffRun baseline;                 // the payment alone
  std::optional<PayoffRun> withExtra; // the avalanche run with the extra, when it is above 0
  std::string baselineDebtFree;       // YYYY-MM: today plus the baseline's months, when feasible
  std::string extraDebtFree;          // likewise for the run with the extra
  std::vector<PayoffYear> years;      // at payment + extra; empty when it is not to be shown
};

// Runs only with something owed and a payment above 0 (none otherwise); the rate may be 0.
std::optional<PayoffOutlook> payoffOutlook(const PayoffInputs& inputs, std::string_view today);

} // namespace quorrel::accounts
