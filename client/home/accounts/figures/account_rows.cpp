// Account balances in one pass over the household, and the rows built from them.
#include "client/home/accounts/figures/account_rows.h"

#include "client/core/cash_accounts.h"
#include "client/core/json_access.h"
#include "client/core/operations/finance_data.h"
#include "client/home/accounts/figures/account_book.h"
#include "client/home/display/currency_conversion.h"

#include <algorithm>

namespace quorrel::accounts {

// Turns the stored accounts into the rows the pages list, joining each record with its balance
// from an AccountBook and converting that balance at today's rate. The rows borrow their text from
// the household's records and hold their own numbers, so the book may go once they are built. The
// list is sorted after it is filled, and filtering it for active accounts keeps that order.
double homeFactor(std::string_view currency, const display::CurrencyConverter& converter,
                  std::string_view date) {
  const display::HouseholdCurrencies& currencies = converter.currencies();
  // An account that names no currency is taken to be in the home currency.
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
  // Filled in so that whoever formats the native balance has a currency to write it in.
  if (row.currency.empty()) row.currency = converter.currencies().home;
  row.active = isActiveAccount(account);
  row.isCash = row.kind == "cash";
  row.nativeBalance = nativeBalance;
  // A native balance of -200 at a factor of 1.5 gives -300: conversion keeps the sign, and debts
  // stay negative.
  row.balance = nativeBalance * homeFactor(row.currency, converter, today);
  return row;
}

std::vector<AccountRow> accountRows(const operations::FinanceData& data,
                                    const display::CurrencyConverter& converter,
                                    std::string_view today) {
  // The temporary book lasts until the call returns, and no row points into it.
  return accountRows(data, AccountBook(data, today), converter, today);
}

std::vector<AccountRow> accountRows(const operations::FinanceData& data, const AccountBook& book,
                                    const display::CurrencyConverter& converter,
                                    std::string_view today) {
  std::vector<AccountRow> rows;
  for (const json::Value& account : data.accounts().GetArray()) {
    if (!account.IsObject()) continue;
    const std::string_view id = json::stringMember(account, "id");
    // The book registers no empty ids, so this is where records without an id drop out.
    if (!book.has(id)) continue;
    // Of two records with one id, the first is the account; the book counted it alone.
    if (std::any_of(rows.begin(), rows.end(), [&](const AccountRow& row) { return row.id == id; }))
      continue;
    rows.push_back(accountRow(account, book.nativeBalance(id), converter, today));
  }
  std::stable_sort(rows.begin(), rows.end(), [](const AccountRow& left, const AccountRow& right) {
    // When just one of the two is cash, that one goes first, whatever the dates.
    if (left.isCash != right.isCash) return left.isCash;
    // Compared as text, so a missing `createdAt` sorts first within its group. The stable sort
    // keeps the household's order among equal values.
    return json::stringMember(*left.account, "createdAt") <
           json::stringMember(*right.account, "createdAt");
  });
  return rows;
}

std::vector<AccountRow> activeRows(const std::vector<AccountRow>& rows) {
  // Holds copies of the rows, but their text and record pointers still refer to the household.
  std::vector<AccountRow> active;
  for (const AccountRow& row : rows)
    if (row.active) active.push_back(row);
  return active;
}

} // namespace quorrel::accounts
