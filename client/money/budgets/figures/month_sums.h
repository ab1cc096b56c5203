// A month's spending summed every way the pages and reports break it down.
#pragma once

#include "client/money/budgets/figures/ledger.h"

namespace quorrel::budgets {

struct MonthSums {
  double total = 0; // whole entries
  Sums byCategory;  // split parts under their own categories
  Sums byGroup;     // parts under the group for the entry; parts without a group left out
  Sums byTag;       // each entry's whole value under every tag it carries
  Sums byMethod;
  Sums byAccount; // by account name; entries without a known account under "Unassigned"
};

// `groups` is the settings' `categoryGroups`; `accounts` the household's account list.
MonthSums monthSums(const Ledger& ledger, int month, const json::Value& groups,
                    const json::Value& accounts);

} // namespace quorrel::budgets
