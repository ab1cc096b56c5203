// Account balances in one pass over the household, and the rows built from them.
#include "client/home/accounts/figures/account_rows.h"

#include "client/core/cash_accounts.h"
#include "client/core/json_access.h"
#include "client/core/operations/accounts/account_balances.h"
#include "client/core/operations/accounts/account_operations.h"
#include "client/core/operations/accounts/bill_occurrences.h"
#include "client/core/operations/finance_data.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>

namespace quorrel::accounts {
namespace {

struct Ledger {
  const json::Value* account = nullptr;
  bool asset = false;
  double balance = 0;
};

} // namespace

double homeFactor(std::string_view currency, const display::CurrencyConverter& converter,
                  std::string_view date) {
  const display::HouseholdCurrencies& currencies = converter.currencies();
  if (currency.empty() || currency == currencies.home) return 1;
  return converter.timeline().rateAt(date, currencies.defaultRate);
}

AccountRow accountRow(const json::Value& account, double nativeBalance,
                      const display::CurrencyConverter& converter, std::string_view today) {
  AccountRow row;
  row.account = &account;
  row.id = json::stringMember(account, "id");
  row.name = json::stringMember(account, "name");
  row.kind = json::stringMember(account, "kind");
  row.currency = json::stringMember(account, "currency");
  if (row.currency.empty()) row.currency = converter.currencies().home;
  row.active = isActiveAccount(account);
  row.isCash = row.kind == "cash";
  row.nativeBalance = nativeBalance;
  row.balance = nativeBalance * homeFactor(row.currency, converter, today);
  return row;
}

std::unordered_map<std::string_view, double> nativeBalances(const operations::FinanceData& data,
                                                            std::string_view today) {
  std::unordered_map<std::string_view, Ledger> ledgers;
  for (const json::Value& account : data.accounts().GetArray()) {
    if (!account.IsObject()) continue;
    const std::string_view id = json::stringMember(account, "id");
    if (id.empty() || ledgers.contains(id)) continue;
    ledgers.emplace(id, Ledger{&account, json::stringMember(account, "kind") == "asset",
                               json::numberMember(account, "openingBalance").value_or(0)});
  }
  const auto find = [&](std::string_view id) -> Ledger* {
    if (id.empty()) return nullptr;
    const auto found = ledgers.find(id);
    // Assets hold a value: entries and transfers do not move it.
    return found == ledgers.end() || found->second.asset ? nullptr : &found->second;
  };
  const json::Value& settings = data.settings();
  for (const json::Value& entry : data.transactions().GetArray()) {
    if (!entry.IsObject()) continue;
    if (Ledger* ledger = find(json::stringMember(entry, "accountId")))
      ledger->balance += operations::signedEffect(entry, *ledger->account, settings);
  }
  for (const json::Value& transfer : data.transfers().GetArray()) {
    if (!transfer.IsObject()) continue;
    for (const char* side : {"fromAccountId", "toAccountId"}) {
      const std::string_view id = json::stringMember(transfer, side);
      // A transfer from an account to itself moves nothing.
      if (side[0] == 't' && id == json::stringMember(transfer, "fromAccountId")) continue;
      if (Ledger* ledger = find(id)) ledger->balance += operations::transferEffect(transfer, id);
    }
  }
  if (!data.bills().Empty() && data.document()) {
    json::Document scratch;
    for (auto& [id, ledger] : ledgers) {
      if (ledger.asset || !isActiveAccount(*ledger.account)) continue;
      const json::Value entries = operations::accounts::billEntriesForAccount(
          *data.document(), *ledger.account, today, scratch.GetAllocator());
      for (const json::Value& entry : entries.GetArray())
        ledger.balance += operations::signedEffect(entry, *ledger.account, settings);
    }
  }
  std::unordered_map<std::string_view, double> balances;
  balances.reserve(ledgers.size());
  for (const auto& [id, ledger] : ledgers)
    balances.emplace(id, ledger.balance);
  return balances;
}

std::vector<AccountRow> accountRows(const operations::FinanceData& data,
                                    const display::CurrencyConverter& converter,
                                    std::string_view today) {
  const std::unordered_map<std::string_view, double> balances = nativeBalances(data, today);
  std::vector<AccountRow> rows;
  for (const json::Value& account : data.accounts().GetArray()) {
    if (!account.IsObject()) continue;
    const std::string_view id = json::stringMember(account, "id");
    const auto balance = balances.find(id);
    if (balance == balances.end()) continue;
    // Of two records with one id, the first is the account; the balances counted it alone.
    if (std::any_of(rows.begin(), rows.end(), [&](const AccountRow& row) { return row.id == id; }))
      continue;
    rows.push_back(accountRow(account, balance->second, converter, today));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const AccountRow& left, const AccountRow& right) {
    if (left.isCash != right.isCash) return left.isCash;
    return json::stringMember(*left.account, "createdAt") <
           json::stringMember(*right.account, "createdAt");
  });
  return rows;
}

std::vector<AccountRow> activeRows(const std::vector<AccountRow>& rows) {
  std::vector<AccountRow> active;
  for (const AccountRow& row : rows)
    if (row.active) active.push_back(row);
  return active;
}

} // namespace quorrel::accounts
