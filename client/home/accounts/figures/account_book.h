// The household's accounts read in one pass over its entries and transfers: each account's
// balance in its own currency and what is recorded on it. The pages read every entry once per
// request through this, since each pass over a large household costs as much as the rest.
#pragma once

#include "client/core/json.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::accounts {

class AccountBook {
public:
  // The household must outlive the book.
  AccountBook(const operations::FinanceData& data, std::string_view today);

  // The balance as the account operations count it: an asset's opening value; any other
  // account's opening balance with the signed effects of its entries and transfers and, while it
  // is active, the bill occurrences up to today counted as settled that have no entry of their
  // own. 0 for an id the household does not have.
  double nativeBalance(std::string_view accountId) const;
  bool has(std::string_view accountId) const { return accounts_.contains(accountId); }

  // The account's entries and its transfers, in the household's order (an asset's too, though
  // they move nothing); empty for an unknown id.
  const std::vector<const json::Value*>& transactions(std::string_view accountId) const;
  const std::vector<const json::Value*>& transfers(std::string_view accountId) const;

private:
  struct Account {
    const json::Value* record = nullptr;
    std::string_view currency;
    bool asset = false;
    double balance = 0;
    std::vector<const json::Value*> transactions;
    std::vector<const json::Value*> transfers;
  };
  std::unordered_map<std::string_view, Account> accounts_;
};

} // namespace quorrel::accounts
