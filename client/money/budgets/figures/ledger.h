// The household's spending and income entries at their home values, indexed by month, read once
// per change of the data and asked by every budget and analysis figure.
#pragma once

#include "client/core/json.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::budgets {

struct SpendPart {
  std::string category; // canonical
  double home = 0;
};

// Owns its text, so a ledger kept across requests never points into a document since changed.
struct LedgerEntry {
  int month = 0; // year × 12 + month − 1
  std::string date;
  std::string method;
  std::string accountId;
  std::string group; // the entry's own group, as stored
  double home = 0;   // the whole entry's home value
  std::vector<SpendPart> parts;
  std::vector<std::string> tags;
};

// Sums keyed by name, each in the home currency.
using Sums = std::map<std::string, double, std::less<>>;

class Ledger {
public:
  Ledger(const operations::FinanceData& data, const display::CurrencyConverter& converter);

  // Spending: payments outside the ATM and interest categories that are not hidden. Income:
  // incomes that are not hidden.
  const std::vector<LedgerEntry>& spendingIn(int month) const;
  const std::vector<LedgerEntry>& incomeIn(int month) const;
  // The first month with any transaction at all; none for an empty household.
  std::optional<int> firstMonth() const { return firstMonth_; }
  // The first month the category had spending in; none when it never had.
  std::optional<int> firstSpendMonth(std::string_view category) const;
  // Every category that has ever had spending.
  const Sums& everSpent() const { return everSpent_; }

  double spendInMonth(int month) const;
  double incomeInMonth(int month) const;
  double categorySpend(std::string_view category, int month) const;

private:
  std::unordered_map<int, std::vector<LedgerEntry>> spending_;
  std::unordered_map<int, std::vector<LedgerEntry>> income_;
  std::unordered_map<int, Sums> byCategory_;
  std::map<std::string, int, std::less<>> firstSpend_;
  Sums everSpent_;
  std::optional<int> firstMonth_;
};

// The month number of a `YYYY-MM` key; none for anything else.
std::optional<int> monthKeyNumber(std::string_view month);
std::string monthKeyOf(int month);

} // namespace quorrel::budgets
