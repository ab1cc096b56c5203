// The household's accounts as the pages list them: each one's balance in its own currency and
// in the home currency at today's rate.
#pragma once

#include "client/core/json.h"

#include <string_view>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::accounts {

class AccountBook;

struct AccountRow {
  const json::Value* account = nullptr; // the stored record, which must outlive the row
  std::string_view id;
  std::string_view name;
  std::string_view kind;
  std::string_view currency; // the account's; the home currency when it names none
  bool active = false;
  bool isCash = false;
  double nativeBalance = 0; // in the account's currency
  double balance = 0;       // in the home currency, at today's rate
};

// Home-currency units per unit of `currency` on `date`: 1 for the home currency, else the rate
// timeline's rate then with the household's default rate as fallback (0 when neither is known).
double homeFactor(std::string_view currency, const display::CurrencyConverter& converter,
                  std::string_view date);

AccountRow accountRow(const json::Value& account, double nativeBalance,
                      const display::CurrencyConverter& converter, std::string_view today);

// Every account (archived ones too), cash accounts first, then by `createdAt`, oldest first;
// records without an id are left out.
std::vector<AccountRow> accountRows(const operations::FinanceData& data,
                                    const display::CurrencyConverter& converter,
                                    std::string_view today);
// The same from a book of the household already read.
std::vector<AccountRow> accountRows(const operations::FinanceData& data, const AccountBook& book,
                                    const display::CurrencyConverter& converter,
                                    std::string_view today);

// The active ones, in the same order.
std::vector<AccountRow> activeRows(const std::vector<AccountRow>& rows);

} // namespace quorrel::accounts
