// Gathering one account's entries, occurrences and transfers.
#include "client/home/accounts/figures/account_entries.h"

#include "client/core/bills/counted_occurrences.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/accounts/figures/account_book.h"

namespace quorrel::accounts {

// Collects what one account's history needs: its entries and transfers copied as pointers from an
// AccountBook, and its bill occurrences built afresh. This overload reads a temporary book and
// passes it on, which works because the pointer lists are copied out of it.
AccountEntries accountEntries(const operations::FinanceData& data, const json::Value& account,
                              std::string_view today) {
  AccountEntries entries = accountEntries(data, AccountBook(data, today), account, today);
  return entries;
}

AccountEntries accountEntries(const operations::FinanceData& data, const AccountBook& book,
                              const json::Value& account, std::string_view today) {
  AccountEntries entries;
  entries.account = &account;
  const std::string_view id = json::stringMember(account, "id");
  entries.transactions = book.transactions(id);
  entries.transfers = book.transfers(id);
  if (data.document() && !data.bills().Empty()) {
    // Built with the result's own allocator, so the occurrences live as long as the entries do.
    json::Value counted = bills::billEntriesForAccount(*data.document(), account, today,
                                                       entries.occurrences.GetAllocator());
    // Swapping as plain values moves the array in while the document keeps the allocator that
    // holds its elements.
    static_cast<json::Value&>(entries.occurrences).Swap(counted);
  }
  return entries;
}

} // namespace quorrel::accounts
