// The exchange rates the household recorded between its home and foreign currency: every
// observation by date, their plain average, and how the rate reads best.
#pragma once

#include <string>
#include <vector>

namespace quorrel::operations {
class FinanceData;
}

namespace quorrel::budgets {

struct RateObservation {
  std::string date;
  double rate = 0; // home units per foreign unit
};

struct ExchangeRates {
  std::string home;
  std::string foreign; // empty without a foreign currency
  // Every observation kept, several on one date included, by date (list order within a date).
  std::vector<RateObservation> observations;
  double average = 0; // the plain mean; 0 without observations
  // An average between 0 and 1 reads better the other way round: 1 ÷ rate, currencies swapped.
  bool inverted() const { return average > 0 && average < 1; }
};

// From each transaction: its `rate` when above 0; else, with `foreignAmount` and `amount` both
// above 0, amount ÷ foreignAmount for one held in the home currency and foreignAmount ÷ amount for
// one held in the foreign currency. From each transfer between the two currencies: its `rate`
// when above 0 (source units per destination unit, so turned round for a transfer from foreign
// to home), else the home side's amount ÷ the foreign side's.
ExchangeRates exchangeRates(const operations::FinanceData& data, std::string_view home,
                            std::string_view foreign);

// No decimals from 100, one from 10, two below.
std::string rateText(double rate);

} // namespace quorrel::budgets
