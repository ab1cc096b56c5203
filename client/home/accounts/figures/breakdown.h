// Where the household's money sits: the accounts page's ring, by kind of account.
#pragma once

#include "client/home/accounts/figures/account_rows.h"

#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace quorrel::accounts {

struct BreakdownSlice {
  std::string_view key;   // bank, savings, brokerage, cash, asset or other
  std::string_view label; // "Bank", "Savings", "Investments", "Cash", "Assets", "Other"
  double value = 0;       // in the home currency
  int percent = 0;        // of the total, rounded
};

struct Breakdown {
  std::vector<BreakdownSlice> slices; // in the order above, only those with a value
  double total = 0;
  std::size_t largest = 0; // the index of the largest slice (the first of equals)
};

// Over the active rows: a cash account counts as `cash`, any other by its kind, and a kind
// without a slice of its own as `other`; cards and loans are left out; a brokerage adds its
// investments' value (`investedOf`, in the home currency) to its balance; rows whose value is
// not above 0 are left out.
Breakdown breakdownOf(std::span<const AccountRow> rows,
                      const std::function<double(const AccountRow&)>& investedOf);

} // namespace quorrel::accounts
