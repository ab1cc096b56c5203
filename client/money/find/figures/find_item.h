// One searchable row of the ledger: a transaction, a transfer or a counted bill occurrence, with
// everything the filters and the total read, built once per household.
#pragma once

#include "client/core/json.h"

#include <string>
#include <utility>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
class MoneyFormat;
} // namespace quorrel::display

namespace quorrel::find {

struct CategoryPair {
  std::string category;
  std::string group; // empty when none
};

struct FindItem {
  std::string kind; // `txn`, `transfer` or `bill`
  std::string key;  // the id; `tr-` + id; `bill-` + bill id + `-` + date
  std::string date;
  std::string sortText; // date, a blank, then the created time (`00:00` for an occurrence)
  std::string type;     // `income`, `payment` or `withdrawal` (transfers read as withdrawals)
  std::vector<CategoryPair> pairs;
  std::vector<std::string> tags;
  std::vector<std::string> accounts;
  double signedValue = 0; // home value, income positive; 0 for transfers and withdrawals
  double size = 0;        // home value of the amount, never negative
  std::string searchText; // lower-cased
  std::string title;      // payee, bill name, or "From → To"
  std::string amountText; // the amount in its own currency
  std::string label;      // "Income", "Bill", "Transfer", "Recurring" or empty
  std::string id;         // the entry's id, or the bill's id for an occurrence
};

struct ItemInputs {
  const operations::FinanceData& data;
  const display::CurrencyConverter& converter;
  const display::MoneyFormat& format;
  std::string_view today;
};

// Every item of the household, newest first (by date, then sort text, both descending).
std::vector<FindItem> buildFindItems(const ItemInputs& inputs);

} // namespace quorrel::find
