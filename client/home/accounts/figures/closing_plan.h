// What archiving or deleting an account leaves to tie up: the loose ends the archive dialog
// offers to settle, with the accounts each could go to, and what a deletion removes.
#pragma once

#include "client/core/json.h"
#include "client/home/accounts/figures/account_rows.h"

#include <span>
#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::accounts {

struct ArchiveLooseEnds {
  double balance = 0;         // in the account's currency, rounded to 4 decimals
  bool offersBalance = false; // not an asset, and at least 0.005 in size
  bool offersSale = false;    // an asset
  int holdings = 0;           // active holdings of a brokerage
  int bills = 0;              // active bills on the account
  int goals = 0;              // active goals on the account
  // The other active accounts in the same currency that are not assets: a balance or sale
  // proceeds can go there.
  std::vector<const AccountRow*> sameCurrency;
  std::vector<const AccountRow*> brokerages; // the other active brokerages
  std::vector<const AccountRow*> spendable;  // the other active accounts that are not assets

  bool any() const { return offersBalance || offersSale || holdings || bills || goals; }
};

// `rows` are the household's rows, which must outlive the result.
ArchiveLooseEnds archiveLooseEnds(const operations::FinanceData& data, const AccountRow& row,
                                  std::span<const AccountRow> rows);

struct DeletionCounts {
  int transactions = 0;
  int holdings = 0;
  // Transfers whose other side is an existing account other than a cash account: that side's
  // balance is kept by an entry of its own.
  int keptTransfers = 0;
};

DeletionCounts deletionCounts(const operations::FinanceData& data, std::string_view accountId);

} // namespace quorrel::accounts
