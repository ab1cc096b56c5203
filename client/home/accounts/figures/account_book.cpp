// One pass over the household's entries and transfers.
#include "client/home/accounts/figures/account_book.h"

#include "client/core/bills/counted_occurrences.h"
#include "client/core/cash_accounts.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/finance_data.h"
#include "client/home/accounts/figures/ledger_entry.h"

namespace quorrel::accounts {
namespace {

// Reads the household once and answers per-account questions from the result. The constructor
// first registers the accounts in a map by id, then attaches entries and transfers to them, and
// last adds bill occurrences to the balances; the accounts must come first because a record whose
// account id is not in the map is dropped. The map holds pointers and views into the household's
// JSON, not copies of the records. Lookups never change the book, and the list getters return this
// shared empty vector for an unknown id so that they can always return a reference.
const std::vector<const json::Value*> kNothing;

} // namespace

AccountBook::AccountBook(const operations::FinanceData& data, std::string_view today) {
  for (const json::Value& account : data.accounts().GetArray()) {
    if (!account.IsObject()) continue;
    const std::string_view id = json::stringMember(account, "id");
    // Of two records with one id, the first is the account.
    if (id.empty() || accounts_.contains(id)) continue;
    Account entry;
    entry.record = &account;
    entry.currency = json::stringMember(account, "currency");
    entry.asset = json::stringMember(account, "kind") == "asset";
    // A missing opening balance starts at 0. For an asset this number is final, since the three
    // later steps that add to balances all leave assets out.
    entry.balance = json::numberMember(account, "openingBalance").value_or(0);
    accounts_.emplace(id, std::move(entry));
  }
  // Gives null for an empty or unknown id. The returned pointers stay valid because the map gains
  // no accounts after this point.
  const auto find = [&](std::string_view id) -> Account* {
    if (id.empty()) return nullptr;
    const auto found = accounts_.find(id);
    return found == accounts_.end() ? nullptr : &found->second;
  };
  const double defaultRate = json::numberMember(data.settings(), "defaultRate").value_or(0);
  for (const json::Value& entry : data.transactions().GetArray()) {
    const LedgerEntry fields = readLedgerEntry(entry);
    Account* account = find(fields.accountId);
    if (!account) continue;
    // Listed before the asset check, so an asset's entries can still be shown although its balance
    // ignores them.
    account->transactions.push_back(&entry);
    // Assets hold a value: entries do not move it.
    if (!account->asset) account->balance += ledgerEffect(fields, account->currency, defaultRate);
  }
  for (const json::Value& transfer : data.transfers().GetArray()) {
    if (!transfer.IsObject()) continue;
    const std::string_view from = json::stringMember(transfer, "fromAccountId");
    const std::string_view to = json::stringMember(transfer, "toAccountId");
    // Each end is handled separately: a transfer between two different known accounts lands in
    // both lists, and one with a single known end still counts there.
    for (const std::string_view id : {from, to}) {
      Account* account = find(id);
      // A transfer from an account to itself is counted once; it moves nothing.
      if (!account || (id == to && to == from)) continue;
      account->transfers.push_back(&transfer);
      if (!account->asset) account->balance += operations::transferEffect(transfer, id);
    }
  }
  // The bill step dereferences the document, so it is skipped when there is none or when there are
  // no bills.
  if (data.bills().Empty() || !data.document()) return;
  // Backs the occurrences built for each account. Only their numbers are added to the balances, so
  // nothing refers to this memory once the constructor ends.
  json::Document scratch;
  for (auto& [id, account] : accounts_) {
    if (account.asset || !isActiveAccount(*account.record)) continue;
    const json::Value counted = bills::billEntriesForAccount(*data.document(), *account.record,
                                                             today, scratch.GetAllocator());
    // Occurrences change the balance but do not join the account's transactions, which hold stored
    // entries only.
    for (const json::Value& entry : counted.GetArray())
      account.balance += ledgerEffect(readLedgerEntry(entry), account.currency, defaultRate);
  }
}

// A real balance can be 0 too; `has` tells that apart from an unknown id.
double AccountBook::nativeBalance(std::string_view accountId) const {
  const auto found = accounts_.find(accountId);
  return found == accounts_.end() ? 0 : found->second.balance;
}

const std::vector<const json::Value*>& AccountBook::transactions(std::string_view accountId) const {
  const auto found = accounts_.find(accountId);
  return found == accounts_.end() ? kNothing : found->second.transactions;
}

const std::vector<const json::Value*>& AccountBook::transfers(std::string_view accountId) const {
  const auto found = accounts_.find(accountId);
  return found == accounts_.end() ? kNothing : found->second.transfers;
}

} // namespace quorrel::accounts
