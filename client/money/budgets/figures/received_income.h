// Incoming bills received in a month: what the budgets tab and the analysis page add to money in.
#pragma once

#include "client/money/budgets/figures/ledger.h"

#include <functional>
#include <map>
#include <vector>

namespace quorrel::bills {
struct Occurrence;
}

namespace quorrel::budgets {

// Occurrences of incoming bills that count as paid. One whose record links an entry of its own is
// left out: that entry is already income.
struct ReceivedIncome {
  double total = 0;
  Sums byCategory;
  std::map<int, double> byMonth; // month number → amount
};
ReceivedIncome receivedIncome(const std::vector<bills::Occurrence>& occurrences,
                              const std::function<double(const bills::Occurrence&)>& homeValue);

} // namespace quorrel::budgets
