// What is recorded on one account, gathered in one pass over the household: its entries, the
// bill occurrences counted as settled without an entry, and its transfers.
#pragma once

#include "client/core/json.h"

#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::accounts {

struct AccountEntries {
  const json::Value* account = nullptr;
  std::vector<const json::Value*> transactions; // in the household's order
  // Counted bill occurrences are built, not stored: they live here.
  json::Document occurrences{rapidjson::kArrayType};
  std::vector<const json::Value*> transfers; // out of it or into it
};

class AccountBook;

// The account must outlive the result, and so must the household.
AccountEntries accountEntries(const operations::FinanceData& data, const json::Value& account,
                              std::string_view today);
// The same from a book of the household already read (which must outlive the result too).
AccountEntries accountEntries(const operations::FinanceData& data, const AccountBook& book,
                              const json::Value& account, std::string_view today);

} // namespace quorrel::accounts
