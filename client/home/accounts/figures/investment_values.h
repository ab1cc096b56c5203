// What the household's investments are worth in the home currency, now and on past dates, from
// the prices it recorded.
#pragma once

#include "client/core/json.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}
namespace quorrel::display {
class CurrencyConverter;
}

namespace quorrel::accounts {

// Built once per household; both must outlive it.
class InvestmentValues {
public:
  InvestmentValues(const operations::FinanceData& data,
                   const display::CurrencyConverter& converter);

  // Over the active brokerage accounts: each one's stated `investmentValue` when set, else its
  // active holdings at their current value (a security at mark price × shares, or its cost basis
  // without a mark price; a bond at its current value, else its face value). A security with a
  // grant counts only when `countVestedInNetWorth` is set, and then only its vested part.
  double now(std::string_view today) const;

  // The value on a date. A household without recorded prices or share histories reads it from
  // the latest snapshot on or before the date; otherwise each active brokerage sums its active
  // holdings' values on the date (shares held then × the price then), and one without holdings
  // counts its stated `investmentValue`.
  double on(std::string_view date) const;

  // The same for one active brokerage account; 0 for any other account.
  double accountNow(std::string_view accountId, std::string_view today) const;
  double accountOn(std::string_view accountId, std::string_view date) const;

  // The earliest date a price is known for the account's active securities (a recorded price of
  // their tickers, or a mark price); none when there is none.
  std::optional<std::string> earliestPricedDate(std::string_view accountId) const;

private:
  struct Brokerage {
    std::string_view id;
    std::string_view currency;
    const json::Value* statedValue = nullptr;
    std::vector<const json::Value*> holdings;
  };
  using DatedValues = std::vector<std::pair<std::string_view, double>>;

  double holdingNow(const json::Value& holding, std::string_view today) const;
  double holdingOn(const json::Value& holding, std::string_view date) const;
  // The ticker's recorded price on or before the date, else the mark price of its security marked
  // last on or before it; none when neither exists.
  std::optional<double> priceOn(std::string_view ticker, std::string_view date) const;
  double home(double amount, std::string_view currency, std::string_view date) const;
  const Brokerage* brokerage(std::string_view accountId) const;
  double brokerageNow(const Brokerage& brokerage, std::string_view today) const;
  double brokerageOn(const Brokerage& brokerage, std::string_view date) const;

  const display::CurrencyConverter& converter_;
  std::vector<Brokerage> brokerages_;
  std::unordered_map<std::string_view, DatedValues> prices_; // by ticker, ascending by date
  std::unordered_map<std::string_view, DatedValues> marks_;  // securities' mark prices, likewise
  DatedValues snapshots_;
  bool fromSnapshots_ = true;
};

} // namespace quorrel::accounts
