// What every view of the accounts page reads for one request: the household, its rows, the money
// formats and the person's edit right.
#pragma once

#include "client/core/operations/finance_data.h"
#include "client/home/accounts/figures/account_book.h"
#include "client/home/accounts/figures/account_rows.h"
#include "client/home/display/currency_conversion.h"
#include "client/home/display/display_money.h"
#include "client/home/display/money_format.h"
#include "client/web/page.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorrel::accounts {

class InvestmentValues;

struct AccountsContext {
  AccountsContext(const web::PageRequest& page, const display::CurrencyConverter& converter);
  ~AccountsContext();

  const web::PageRequest& page;
  operations::FinanceData data;
  const display::CurrencyConverter& converter;
  display::MoneyFormat format;
  display::DisplayCurrencyMode mode;
  display::DisplayMoney money; // in the display currency
  std::string today;
  std::string userKey;
  AccountBook book; // every entry read once, for the rows and an account's history
  std::vector<AccountRow> rows;

  const std::string& home() const { return converter.currencies().home; }
  const std::string& foreign() const { return converter.currencies().foreign; }
  const std::string& locale() const { return converter.currencies().locale; }

  // The row of that id; nullptr when there is none.
  const AccountRow* row(std::string_view id) const;
  // Whether the current person may change the account.
  bool canEdit(const AccountRow& row) const;
  // The investments' values, built on first use.
  const InvestmentValues& investments() const;
  // An amount in the home currency, in the display currency as of today.
  std::string showHome(double amount, display::MoneyStyle style = display::MoneyStyle::Full) const;

private:
  mutable std::unique_ptr<InvestmentValues> investments_;
};

// "Groceries" for "groceries", "ATM" for `atm`.
std::string categoryLabel(std::string_view category);

} // namespace quorrel::accounts
