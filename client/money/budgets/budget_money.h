// Money on the Budgets tab: figures are kept in the home currency and shown, and typed, in the
// display currency at today's rate.
#pragma once

#include "client/home/display/money_format.h"

#include <string>

namespace quorrel::budgets {

class BudgetMoney {
public:
  // `scale` is display units per home unit (1 when both are the home currency).
  BudgetMoney(const display::MoneyFormat& format, std::string currency, double scale)
      : format_(format), currency_(std::move(currency)), scale_(scale > 0 ? scale : 1) {}

  // A home amount formatted in the display currency.
  std::string show(double home) const;
  // A home amount as typed back into a field: display units, plain digits, cents only when
  // present.
  std::string plain(double home) const;
  // Home units per display unit, as a number the page reads to store what was typed.
  std::string toHomeText() const;

private:
  const display::MoneyFormat& format_;
  std::string currency_;
  double scale_;
};

} // namespace quorrel::budgets
