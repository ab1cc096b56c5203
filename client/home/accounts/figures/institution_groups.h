// Accounts grouped by the institution that holds them, as the accounts page lists them.
#pragma once

#include "client/home/accounts/figures/account_rows.h"

#include <span>
#include <string>
#include <vector>

namespace quorrel::accounts {

// A titled group of the rows of one institution, or a run of rows that stand alone.
struct AccountBlock {
  bool grouped = false;
  std::string title;   // a group's: "Cash", or its first row's trimmed institution name
  double subtotal = 0; // a group's: the sum of its rows' balances, in the home currency
  std::vector<const AccountRow*> rows;
};

// The key rows group by: `__cash__` for a cash account, else the trimmed, lower-cased
// institution name (empty for none).
std::string institutionKey(const AccountRow& row);

// The rows of a key shared by two or more rows form one group, at the place of its first row;
// the others (no institution, or the only one of theirs) stay alone, and consecutive lone rows
// share one block. The rows must outlive the blocks.
std::vector<AccountBlock> groupByInstitution(std::span<const AccountRow> rows);

} // namespace quorrel::accounts
